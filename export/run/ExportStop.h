// The integer codes an exporter raises inside its guard: the guard's handler
// stores the code as the export's result.
#pragma once

#include <cstdint>

#include "export/ExportWorker.h"

namespace exporting {

struct ExportStop {
    int32_t code;
};

}  // namespace exporting
