// The export worker's questions and notices as the operator sees them:
// boxes titled "Quillon", shown on the GUI thread while the worker waits.
#pragma once

#include "export/ExportWorker.h"

namespace shell {

class ExportHostBoxes final : public exporting::ExportHost {
public:
    bool askOverwrite(int messageText) override;
    void informFreeSpaceExhausted() override;
};

}  // namespace shell
