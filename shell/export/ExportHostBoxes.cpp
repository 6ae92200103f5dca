#include "shell/export/ExportHostBoxes.h"

#include "shell/common/MessageTexts.h"
#include "ui/MessageBoxes.h"

namespace shell {

// Closing the box without an answer keeps the existing output.
bool ExportHostBoxes::askOverwrite(int messageText) {
    return ui::askQuillonBox(exportResultText(messageText), ui::MessageIcon::Information, ui::Yes | ui::No, ui::No) ==
           ui::Yes;
}

void ExportHostBoxes::informFreeSpaceExhausted() {
    ui::showQuillonBox(messageText(MessageText::FreeSpaceExhausted), ui::MessageIcon::Information);
}

}  // namespace shell
