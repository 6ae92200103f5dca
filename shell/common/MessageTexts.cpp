// The texts stand as the operator has always seen them, odd spacing and
// spelling included, because scripts and manuals quote them.
#include "shell/common/MessageTexts.h"

#include <array>

namespace shell {
namespace {

// Indexed by the MessageText value, so each entry's position must match its enumerator.
constexpr std::array<const char*, 18> MessageTexts = {
    "ALL Modes are Disabled ",
    "No disk !",
    "No match found !",
    "File name already exists , overwrite it ?",
    "Video for Windows version is too old !",
    "Data reads error !",
    "An error occurs while exporting AVI file !\nPlease close Quillon, and try again.",
    "Path does not exist !",
    "No record exists in ",
    "Record is found.",
    "No such type of record.",
    "Exporting process is complete.",
    "Please close the other application during the exporting process !\nand try again.",
    "Exporting process aborted !",
    "An error occurred while decoding muxtiplexer !",
    "Path name already exists , overwrite it ?",
    "The disk Free Space will exhaust !\nExporting process aborts.",
    "Format incorrect.",
};
// Ties the table's size to the last enumerator, so adding a message without its text, or a text
// without its enumerator, fails to compile; the order of entries is not checked.
static_assert(int(MessageText::FormatIncorrect) + 1 == int(MessageTexts.size()));

}  // namespace

QString messageText(MessageText message) {
    // No bounds check: the enum's values 0 to 17 are relied on to stay inside the table.
    return QString::fromLatin1(MessageTexts[static_cast<std::size_t>(message)]);
}

QString exportResultText(int result) {
    // A result outside 0 to 17, such as -1 or 18, gives an empty QString; 11, for example, gives
    // "Exporting process is complete."
    if (result < 0 || result >= int(MessageTexts.size())) return QString();
    return messageText(static_cast<MessageText>(result));
}

}  // namespace shell
