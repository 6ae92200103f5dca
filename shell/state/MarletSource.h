// What the viewer shows: the disk or folder, the recording-type filter, the
// row of the list, and the tables and per-type lists behind the lists.
// Written by the recording-source concern of the main form (disk scan,
// lists and filters, File Mode folder, the two modes, row selections);
// everything else reads it.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "storage/TypeIndex.h"
#include "storage/VodFileRow.h"

struct DiskScanTables;

struct MarletSource {
    int32_t CurDisk = -1;    // drive of the disk shown, -1 none
    int32_t CurRecType = 0;  // 0 "All", 1 "Manual", 2 "Alarm / Motion", 3 "Rec in", 4 "Timer"
    int32_t CurEntry = 0;    // row of the current list that is shown
    TIndexListArrays FileIndexLists;
    TIndexListArrays DiskIndexLists;
    TIndexCounts FileIndexCounts{};
    TIndexCounts DiskIndexCounts{};
    std::vector<uint8_t> EntryTable;      // kIndexListCapacity rows of TEntryRow
    std::vector<uint8_t> EntryTableWide;  // kIndexListCapacity rows of TEntryRowWide
    std::vector<uint8_t> EntryTable5802;  // kIndexListCapacity rows of TEntryRow5802
    std::vector<TVodFileRow> FileEntryTable;
    // The entry of the shown 5802 alarm record: its first five u32 (last and
    // first sector, last and first position, positions), as an entry row has them.
    std::array<uint32_t, 5> AlarmEntry5802{};
    uint16_t AlarmChannels5802 = 0;  // channel mask of that alarm record
    int32_t Shown5802Row = -1;     // row of a 5802 list whose entry is shown
    uint32_t ReportEmpty5802 = 0;  // 1 once the view is set up: an empty 5802 list is then reported
    uint8_t ShowNotFound = 1;      // 1 = the time search may report "No match found !"
    int32_t InTimeSearch = 0;      // 1 while the time search runs: its row click leaves the pickers alone
    int32_t ContinuousPlay = 0;  // 1 when playback moved on to row CurEntry by itself
    QString FileDir;             // the File Mode folder, kept in the settings file

    // Playback reached the end of row CurEntry and goes on with the row
    // given; the row selection then shows that row and clears ContinuousPlay.
    void continueAt(int32_t entry) {
        CurEntry = entry;
        ContinuousPlay = 1;
    }
    // Playback reached the end of the last row.
    void endContinuousPlay() { ContinuousPlay = 0; }

    // The index lists and entry tables live from the form's creation to its end.
    void createTables();
    void releaseTables();
    // The tables the disk scan fills: each family's entry table and the index lists.
    DiskScanTables scanTables();

    // The table row of list position CurEntry of the current type's index
    // list in a table of rowBytes rows; empty when the list has no such
    // position or names a row the table does not hold.
    std::span<uint8_t> diskRow(std::vector<uint8_t>& table, size_t rowBytes);
    std::span<const uint8_t> diskRow(const std::vector<uint8_t>& table, size_t rowBytes) const;
    // The File Mode row of a list position (its file number through the current
    // type's index list); null when there is none.
    const TVodFileRow* fileAt(int32_t listPosition) const;
    const TVodFileRow* selectedFile() const { return fileAt(CurEntry); }
};
