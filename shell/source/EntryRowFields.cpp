#include "shell/source/EntryRowFields.h"

#include <string>

#include "shell/source/EntryDurations.h"
#include "storage/records/ByteReader.h"

namespace shell {
namespace {

using records::ByteReader;

constexpr size_t kStartTimeField = 0;
constexpr size_t kEndTimeField = 8;
constexpr size_t kLastSectorField = 20;
constexpr size_t kWideMaskField = 24;
constexpr size_t kWideFirstPictures = 140;
constexpr size_t kWideChannelNames = 76;
constexpr size_t kWideNameBytes = 8;
constexpr size_t k5802LastSector = 0;
constexpr size_t k5802FirstSector = 4;
constexpr size_t k5802Positions = 16;
constexpr size_t k5802StartTime = 36;
constexpr size_t k5802Duration = 172;
constexpr size_t kAlarmEndTime = 20;
constexpr size_t kAlarmTime = 28;
constexpr size_t kAlarmChannels = 36;

std::optional<TRecTime> recTimeAt(const ByteReader& reader, size_t at) {
    const auto bytes = reader.bytes(at, 8);
    if (!bytes) return std::nullopt;
    const auto& b = *bytes;
    return TRecTime{uint16_t(b[0] | b[1] << 8), b[2], b[3], b[4], b[5], b[6], b[7]};
}

std::optional<TRecTime2000> recTime2000At(const ByteReader& reader, size_t at) {
    const auto bytes = reader.bytes(at, 8);
    if (!bytes) return std::nullopt;
    const auto& b = *bytes;
    return TRecTime2000{b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]};
}

std::optional<StreamEntryFields> streamFields(std::span<const uint8_t> bytes, size_t startTimeAt) {
    const ByteReader reader(bytes);
    const auto last = reader.u32le(k5802LastSector);
    const auto first = reader.u32le(k5802FirstSector);
    const auto positions = reader.u32le(k5802Positions);
    const auto start = recTime2000At(reader, startTimeAt);
    if (!last || !first || !positions || !start) return std::nullopt;
    return StreamEntryFields{*last, *first, *positions, *start, 0};
}

}  // namespace

std::optional<EntryFields> entryFields(std::span<const uint8_t> row) {
    const ByteReader reader(row);
    const auto start = recTimeAt(reader, kStartTimeField);
    const auto end = recTimeAt(reader, kEndTimeField);
    const auto first = reader.u32le(kFirstSectorField);
    const auto last = reader.u32le(kLastSectorField);
    if (!start || !end || !first || !last) return std::nullopt;
    return EntryFields{*start, *end, *first, *last};
}

std::optional<uint8_t> wideChannelMask(std::span<const uint8_t> row) { return ByteReader(row).u8(kWideMaskField); }

std::optional<uint32_t> wideChannelFirstPicture(std::span<const uint8_t> row, int channel) {
    if (channel < 1 || channel > 8) return std::nullopt;
    return ByteReader(row).u32le(kWideFirstPictures + 4 * size_t(channel - 1));
}

std::optional<QString> wideChannelName(std::span<const uint8_t> row, int channel) {
    if (channel < 1 || channel > 8) return std::nullopt;
    const auto bytes = ByteReader(row).bytes(kWideChannelNames + kWideNameBytes * size_t(channel - 1), kWideNameBytes);
    if (!bytes) return std::nullopt;
    std::string name(bytes->begin(), bytes->end());
    name = name.substr(0, name.find('\0'));
    name.erase(name.find_last_not_of(' ') + 1);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

std::optional<StreamEntryFields> entry5802Fields(std::span<const uint8_t> row) {
    auto fields = streamFields(row, k5802StartTime);
    const auto duration = ByteReader(row).u32le(k5802Duration);
    if (!fields || !duration) return std::nullopt;
    fields->durationMs = *duration;
    return fields;
}

std::optional<StreamEntryFields> alarm5802Fields(std::span<const uint8_t> record) {
    auto fields = streamFields(record, kAlarmTime);
    const auto end = recTime2000At(ByteReader(record), kAlarmEndTime);
    if (!fields || !end) return std::nullopt;
    fields->durationMs = alarm5802Duration(fields->start, *end);
    return fields;
}

std::optional<std::array<uint32_t, 5>> alarmEntryWords(std::span<const uint8_t> record) {
    const ByteReader reader(record);
    std::array<uint32_t, 5> words{};
    for (size_t i = 0; i < words.size(); ++i) {
        const auto word = reader.u32le(4 * i);
        if (!word) return std::nullopt;
        words[i] = *word;
    }
    return words;
}

std::optional<uint16_t> alarmChannels(std::span<const uint8_t> record) {
    return ByteReader(record).u16le(kAlarmChannels);
}

}  // namespace shell
