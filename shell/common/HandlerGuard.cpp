#include "shell/common/HandlerGuard.h"

#include "ui/MessageBoxes.h"

namespace shell {

void reportEscapedError(const char* text) noexcept {
    try {
        ui::showQuillonBox(QString::fromUtf8(text), ui::MessageIcon::Critical);
    } catch (...) {
        // Nothing is left to tell the operator with; the handler simply ends.
    }
}

}  // namespace shell
