// The progress bar of a running export, pbSave from 0 to 100: a picture's
// share of the range by its sector, or a share the walk counts itself. The
// dialog hears of a value only when it changes.
#pragma once

#include <cstdint>

#include "export/ExportJob.h"

namespace exporting {

class ExportReporter;

class ExportProgress {
public:
    ExportProgress(ExportReporter& reporter, const ExportRange& range) : reporter_(reporter), range_(range) {}

    // For a picture at the sector: its share of the range from
    // StartAddress to EndAddress.
    void showProgressAt(uint32_t sector);
    void setProgress(int percent);

private:
    ExportReporter& reporter_;
    const ExportRange& range_;
    int shownPercent_ = -1;
};

}  // namespace exporting
