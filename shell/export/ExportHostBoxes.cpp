#include "shell/export/ExportHostBoxes.h"

#include "shell/common/MessageTexts.h"
#include "ui/MessageBoxes.h"

namespace shell {

// Closing the box without an answer keeps the existing output.
bool ExportHostBoxes::askOverwrite(int messageText) {
    return askQuillonBox(exportResultText(messageText), MessageIcon::Information, Yes | No, No) == Yes;
}

void ExportHostBoxes::informFreeSpaceExhausted() {
    showQuillonBox(messageText(MessageText::FreeSpaceExhausted), MessageIcon::Information);
}

}  // namespace shell
