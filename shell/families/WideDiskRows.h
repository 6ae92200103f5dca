// The fields of a wide entry row the viewer takes beyond those every entry
// row has (EntryRowFields.h), read through the bounds-checked reader: a row
// too short for a field gives none.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

#include "display/EightChannelView.h"

struct MarletSource;

namespace shell {

// Wide rows: bit i of the mask set when channel i + 1 is recorded.
std::optional<uint8_t> wideChannelMask(std::span<const uint8_t> row);
// Wide rows: the sector offset of channel c's (1..8) first picture from the first sector.
std::optional<uint32_t> wideChannelFirstPicture(std::span<const uint8_t> row, int channel);
// Wide rows: channel c's (1..8) name, up to its first NUL and without
// trailing blanks. The recorders write single-byte
// Latin-1 text, as in the titles of 5802 pictures.
std::optional<QString> wideChannelName(std::span<const uint8_t> row, int channel);
// The names the row on show gives its eight cameras; all empty without a row.
display::ChannelNames wideChannelNames(const MarletSource& source);

}  // namespace shell
