/*
 * Reads the fields of the wide entry row that the viewer needs beyond the common ones, each
 * through ByteReader. A channel outside 1..8 gives none before any byte is read. wideChannelNames
 * puts the eight names together for the split view and leaves empty any name the row cannot give.
 */
#include "shell/families/WideDiskRows.h"

#include <string>

#include "shell/state/MarletSource.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace shell {

using records::ByteReader;

std::optional<uint8_t> wideChannelMask(std::span<const uint8_t> row) {
    return ByteReader(row).field<&TEntryRowWide::ChannelMask>();
}

std::optional<uint32_t> wideChannelFirstPicture(std::span<const uint8_t> row, int channel) {
    if (channel < 1 || channel > 8) return std::nullopt;
    // Channel 3, for example, reads element 2 of ChannelFirstPicture.
    return ByteReader(row).element<&TEntryRowWide::ChannelFirstPicture>(size_t(channel - 1));
}

std::optional<QString> wideChannelName(std::span<const uint8_t> row, int channel) {
    if (channel < 1 || channel > 8) return std::nullopt;
    constexpr size_t kNameBytes = sizeof(TEntryRowWide::ChannelNames[0]);
    // Each name is kNameBytes wide, so channel c starts (c − 1) × kNameBytes past the start of the
    // names field.
    const auto bytes = ByteReader(row).bytes(records::kFieldOffset<&TEntryRowWide::ChannelNames> +
                                                 kNameBytes * size_t(channel - 1),
                                             kNameBytes);
    if (!bytes) return std::nullopt;
    std::string name(bytes->begin(), bytes->end());
    // Without a NUL, find gives npos and the whole field is kept.
    name = name.substr(0, name.find('\0'));
    // For an all-blank name, find_last_not_of gives npos; adding 1 wraps to 0, so everything is
    // erased and the name is empty.
    name.erase(name.find_last_not_of(' ') + 1);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

display::ChannelNames wideChannelNames(const MarletSource& source) {
    std::array<QString, 8> names;
    // An empty row makes every call give none, so all eight names stay empty.
    const std::span<const uint8_t> row = source.diskRow(source.EntryTableWide, sizeof(TEntryRowWide));
    for (int n = 1; n <= int(names.size()); ++n) names[size_t(n - 1)] = wideChannelName(row, n).value_or(QString());
    return names;
}

}  // namespace shell
