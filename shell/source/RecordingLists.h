// The recording lists of the main window: the models of the disk list, the
// two lists of a 5802 disk and the File Mode list, their look and columns,
// and their rows made from the recording source's entry tables through the
// per-type index lists. The list menu's Copy reads its rows through the same
// walks. The lists stay the window's controls; they are handed over once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "shell/source/RecordingListModel.h"
#include "shell/state/MarletSource.h"

class QObject;
class QTreeView;

namespace shell {

class RecordingLists {
public:
    // The window's list controls.
    struct Lists {
        QTreeView* disk = nullptr;        // default and wide disks, filtered by type
        QTreeView* all5802 = nullptr;     // every entry of a 5802 disk
        QTreeView* alarms5802 = nullptr;  // a 5802 disk's alarm records
        QTreeView* files = nullptr;       // the File Mode folder's recording files
    };
    // The kind of list SetupDiskListColumns and fill5802 are asked for: the alarm list.
    static constexpr int kAlarmListKind = 1;
    // The list fill of a 5802 disk takes one row more than the library delivers at most.
    static constexpr int kMax5802Rows = 8001;

    // A row of an entry table as listed, as a disk family makes it from its
    // own table (shell/families/): nothing for a row the table does not hold.
    using ListedEntry = std::optional<ListedRecording> (*)(const MarletSource& source, int32_t row);
    static std::optional<ListedRecording> listed5802Entry(const MarletSource& source, int32_t row);

    // Row `row` of a table of Row records; nothing for a row the table does not hold whole.
    template <class Row>
    static std::optional<Row> tableRow(std::span<const uint8_t> table, int32_t row) {
        if (row < 0 || size_t(row) >= table.size() / Row::kBytes) return std::nullopt;
        return Row::read(table.subspan(size_t(row) * Row::kBytes));
    }
    // An entry row of a table of Row records listed by its start and end times.
    template <class Row>
    static std::optional<ListedRecording> listedByTimes(std::span<const uint8_t> table, int32_t row) {
        const std::optional<Row> entry = tableRow<Row>(table, row);
        if (!entry) return std::nullopt;
        return ListedRecording{.start = entry->StartTime, .end = entry->EndTime};
    }

    // The rows the current type's disk index list names at its first count
    // positions, in list order, as listed makes them; the rows it cannot make
    // are left out. Nothing for a type outside the lists or without listed.
    static std::optional<std::vector<ListedRecording>> diskRowsOfType(const MarletSource& source, int32_t count,
                                                                      ListedEntry listed);
    // The File Mode files the current type's index list names: their start times and sizes.
    static std::optional<std::vector<ListedRecording>> fileRowsOfType(const MarletSource& source);
    // The first count alarm records of a 5802 disk; none while the library's
    // first record holds no sector, as it leaves it when it found no alarm.
    static std::vector<ListedRecording> alarmRows5802(std::span<const uint8_t> records, int32_t count);

    // videoStandard: the standard the rows' dates are written in when they fill.
    RecordingLists(const MarletSource& source, const int32_t& videoStandard)
        : source_(source), videoStandard_(videoStandard) {}

    // The lists once they are built: each gets its model (a child of owner),
    // its look and its columns.
    void attach(const Lists& lists, QObject& owner);

    // The look and captions of a list of the disk family; kind kAlarmListKind
    // is the alarm list ("Alarm"), any other shows "End Time".
    void setupDiskListColumns(QTreeView* list, int kind);
    // The File Mode list emptied, with its look and captions.
    void setupFileList();

    // The rows of the disk list (the File Mode list) made again from the
    // tables for the current type; false for a type outside the lists.
    bool refillDiskRows(ListedEntry listed);
    bool refillFileRows();
    void clearDiskRows();
    void clear5802Lists();

    // What a fill of a 5802 list met.
    enum class Fill5802 { Filled, NoRows, NotAList };
    // Adds to a 5802 list ("All", or kAlarmListKind) the entries of the table
    // (every one, whatever type was chosen) or the alarm records given.
    Fill5802 fill5802List(QTreeView* list, int kind, std::span<const uint8_t> alarmRecords, int32_t alarmCount);

private:
    const MarletSource& source_;
    const int32_t& videoStandard_;
    Lists lists_;
    RecordingListModel* diskRows_ = nullptr;
    RecordingListModel* rows5802All_ = nullptr;
    RecordingListModel* rows5802Alarm_ = nullptr;
    RecordingListModel* fileRows_ = nullptr;
};

}  // namespace shell
