// The viewer's forms as a benchmark shows them: started on a disk image, with
// settings of their own in the benchmark's folder, the main form maximised
// and shown (offscreen).
#pragma once

#include <QString>

#include "shell/StartForms.h"

namespace benchforms {

shell::StartForms showOnDiskImage(const QString& image, const QString& settingsFolder);

}  // namespace benchforms
