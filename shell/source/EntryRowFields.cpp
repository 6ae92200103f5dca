/*
 * Reads the start, end, first and last sector fields shared by default and wide rows through the
 * bounds-checked byte reader.
 */
#include "shell/source/EntryRowFields.h"

#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace shell {

std::optional<EntryFields> entryFields(std::span<const uint8_t> row) {
    const records::ByteReader reader(row);
    const auto start = reader.field<&TEntryRow::StartTime>();
    const auto end = reader.field<&TEntryRow::EndTime>();
    const auto first = reader.field<&TEntryRow::FirstSector>();
    const auto last = reader.field<&TEntryRow::LastSector>();
    // A row too short for any one field yields nothing rather than partly zeroed fields.
    if (!start || !end || !first || !last) return std::nullopt;
    return EntryFields{*start, *end, *first, *last};
}

}  // namespace shell
