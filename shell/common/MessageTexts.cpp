// The texts stand as the operator has always seen them, odd spacing and
// spelling included, because scripts and manuals quote them.
#include "shell/common/MessageTexts.h"

namespace shell {

const std::array<const char*, kMessageTextCount> MessageTexts = {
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

const char* messageText(int index) {
    if (index < 0 || index >= kMessageTextCount) return "";
    return MessageTexts[static_cast<std::size_t>(index)];
}

}  // namespace shell
