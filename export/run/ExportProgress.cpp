#include "export/run/ExportProgress.h"

#include <algorithm>

#include "export/ExportReporter.h"

namespace exporting {

void ExportProgress::showProgressAt(uint32_t sector) {
    // Unsigned differences as the addresses are; 64-bit so a long range
    // cannot wrap the product, and never past 100.
    const uint64_t done = uint32_t(sector - range_.StartAddress);
    const uint64_t span = uint64_t(uint32_t(range_.EndAddress - range_.StartAddress)) + 1;
    setProgress(int(std::min<uint64_t>(done * 100 / span, 100)));
}

void ExportProgress::setProgress(int percent) {
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    reporter_.setProgress(percent);
}

}  // namespace exporting
