/*
 * Reads the fields of 5802 entry rows and alarm records through a bounds-checked byte reader, so a
 * span too short for any wanted field gives nothing rather than part of a result. One template
 * takes the sectors, position count and start time from either layout. The entry reader then adds
 * the row's stored duration, while the alarm reader works one out from the alarm and end times.
 * Alarm records are cut from the tool's alarm buffer, checked against both the record count and
 * the buffer's size.
 */
#include "shell/families/Disk5802Rows.h"

#include "shell/source/EntryDurations.h"
#include "storage/records/ByteReader.h"
#include "storage/TNoxTool.h"
#include "storage/records/IndexRecords.h"

namespace shell {
namespace {

using records::ByteReader;

// An entry row and an alarm record share the names of their sectors and positions.
template <class Record, auto StartTime>
std::optional<StreamEntryFields> streamFields(std::span<const uint8_t> bytes) {
    const ByteReader reader(bytes);
    const auto last = reader.field<&Record::LastSector>();
    const auto first = reader.field<&Record::FirstSector>();
    const auto positions = reader.field<&Record::PositionCount>();
    // The start time is a template argument because the two layouts name it differently: StartTime
    // in a row, AlarmTime in an alarm record.
    const auto start = reader.field<StartTime>();
    if (!last || !first || !positions || !start) return std::nullopt;
    // The duration is left at 0 here; each caller fills it in from its own layout.
    return StreamEntryFields{*last, *first, *positions, *start, 0};
}

}  // namespace

std::span<const uint8_t> alarmRecord5802(const TNoxTool& tool, int32_t entry) {
    if (entry < 0 || entry >= tool.Alarm5802Count) return {};
    const size_t at = size_t(entry) * sizeof(TAlarmRecord5802);
    // The count alone is not enough. With a count of 3 but only 100 bytes of 40-byte records,
    // entry 2 would run from 80 to 120, so it gives an empty span.
    if (at + sizeof(TAlarmRecord5802) > tool.Alarm5802Records.size()) return {};
    return std::span<const uint8_t>(tool.Alarm5802Records).subspan(at, sizeof(TAlarmRecord5802));
}

std::optional<StreamEntryFields> entry5802Fields(std::span<const uint8_t> row) {
    auto fields = streamFields<TEntryRow5802, &TEntryRow5802::StartTime>(row);
    const auto duration = ByteReader(row).field<&TEntryRow5802::DurationMs>();
    if (!fields || !duration) return std::nullopt;
    fields->durationMs = *duration;
    return fields;
}

std::optional<StreamEntryFields> alarm5802Fields(std::span<const uint8_t> record) {
    auto fields = streamFields<TAlarmRecord5802, &TAlarmRecord5802::AlarmTime>(record);
    const auto end = ByteReader(record).field<&TAlarmRecord5802::EndTime>();
    if (!fields || !end) return std::nullopt;
    // An alarm record stores no duration, so it comes from its alarm and end times.
    fields->durationMs = alarm5802Duration(fields->start, *end);
    return fields;
}

std::optional<std::array<uint32_t, 5>> alarmEntryWords(std::span<const uint8_t> record) {
    const ByteReader reader(record);
    const auto last = reader.field<&TAlarmRecord5802::LastSector>();
    const auto first = reader.field<&TAlarmRecord5802::FirstSector>();
    const auto lastPosition = reader.field<&TAlarmRecord5802::LastPosition>();
    const auto firstPosition = reader.field<&TAlarmRecord5802::FirstPosition>();
    const auto positions = reader.field<&TAlarmRecord5802::PositionCount>();
    if (!last || !first || !lastPosition || !firstPosition || !positions) return std::nullopt;
    // The words are in the order the export request unpacks them: last sector, first sector, last
    // position, first position, position count.
    return std::array<uint32_t, 5>{*last, *first, *lastPosition, *firstPosition, *positions};
}

std::optional<uint16_t> alarmChannels(std::span<const uint8_t> record) {
    return ByteReader(record).field<&TAlarmRecord5802::ChannelMask>();
}

}  // namespace shell
