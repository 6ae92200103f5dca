// The integer codes a walk or a sink raises inside the run's guard: the guard's handler
// stores the code as the export's result.
#pragma once

#include <cstdint>

#include "export/ExportWorker.h"

namespace exporting {

struct ExportStop {
    int32_t code;
};

}  // namespace exporting
