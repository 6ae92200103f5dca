// The recorder families a disk in Disk Mode can belong to, as rows: where a
// family's pictures are read from, how its recordings play, how a row click
// selects one, what its export request carries, and whether its recordings can be copied as recording files.
#include "shell/TMarlet.h"

#include <algorithm>

const std::array<TMarlet::DiskFamilyRow, 3> TMarlet::kDiskFamilies = {{
    {.family = kDefaultFormat,
     .fetchPath = shell::FetchPath::Default,
     .played = shell::DiskFamily::Default,
     .selectEntry = &TMarlet::selectDefaultEntry,
     .exportRequest = &TMarlet::requestDefaultEntry,
     .copiesRecordingFiles = true},
    {.family = kWideFormat,
     .fetchPath = shell::FetchPath::Wide,
     .played = shell::DiskFamily::Wide,
     .selectEntry = &TMarlet::selectWideEntry,
     .exportRequest = &TMarlet::requestWideEntry,
     .copiesRecordingFiles = false},
    {.family = kFormat5802,
     .fetchPath = shell::FetchPath::Stream5802,
     .played = shell::DiskFamily::Format5802,
     .selectEntry = &TMarlet::select5802Entry,
     .exportRequest = &TMarlet::request5802Entry,
     .copiesRecordingFiles = false},
}};

const TMarlet::DiskFamilyRow& TMarlet::diskFamily() const {
    const TDiskFamily family = NoxTool.familyOf(Source.CurDisk);
    const auto row = std::find_if(kDiskFamilies.begin(), kDiskFamilies.end(),
                                  [family](const DiskFamilyRow& r) { return r.family == family; });
    return row != kDiskFamilies.end() ? *row : kDiskFamilies.front();
}

bool TMarlet::currentDiskIs5802() const { return diskFamily().family == kFormat5802; }
