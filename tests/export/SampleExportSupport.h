// What the exports of the sample media share: the rows of drive 0's entry
// table as the disk list reads them, and a job with the settings an operator
// leaves in the dialog (the time shown, the 720 size, quality 3), into a
// folder under the prefix "out".
#pragma once

#include <cstdint>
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

}  // namespace sampletest
