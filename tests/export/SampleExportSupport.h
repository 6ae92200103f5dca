// What the exports of the sample media share: the rows of drive 0's entry
// table as the disk list reads them, and a job with the settings an operator
// leaves in the dialog (the time shown, the 720 size, quality 3), into a
// folder under the prefix "out".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "export/ExportJob.h"
#include "storage/TNoxTool.h"

namespace sampletest {

// `load` fills the table from drive 0 and counts its rows, as TNoxTool's
// loaders do; no rows when the disk is not recognised or the table does
// not load.
template <class Row, class Load>
std::vector<Row> entryRows(Load load) {
    TNoxTool nox;
    std::vector<uint8_t> table(size_t(TNoxTool::kEntryTableRows) * Row::kBytes);
    uint32_t count = 0;
    if (!nox.DetectDisk(0) || !load(nox, std::span<uint8_t>(table), count)) return {};
    std::vector<Row> rows;
    for (uint32_t i = 0; i < count; ++i)
        rows.push_back(*Row::read(std::span<const uint8_t>(table).subspan(size_t(i) * Row::kBytes)));
    return rows;
}

// Of drive 0; the recording and range are the caller's.
exporting::ExportJob operatorJob(exporting::ExportKind kind, const std::string& folder);

// The recording whose blocks begin at a sector of a disk image or recording
// file, as its own records tell it: whether its first block carries sound
// (an audio part, or an MPEG-4 group with sound), and how it paces its
// pictures. Its records (pictures, or MPEG-4 groups of frames) carry their
// times in whole seconds: the records a second between the first and the
// last change of second give each record's share of time.
struct RecordedBlocks {
    bool sound = false;
    std::vector<int64_t> recordSeconds;  // of each record, in the blocks' order
    uint32_t picturesPerRecord = 1;
};
RecordedBlocks readRecordedBlocks(const std::string& path, uint64_t firstSector, uint32_t blocks);

struct RecordingPace {
    double recordSeconds = 0;  // one record's share of time
    double span = 0;           // of all the records
    double pictureSeconds = 0;
};
// None when the times change second fewer than twice.
std::optional<RecordingPace> paceOf(const RecordedBlocks& recorded);

}  // namespace sampletest
