// The reading of a default-family disk's index, which its description
// (kDefaultDiskFamily) points at: areas 1 and 2, each a ring or a slot table
// of 128-byte rows, the repair of the block the recorder left open and of end
// times it never wrote.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

class SectorReader;
class TNoxTool;
struct AudioFormat;
struct AudioSource;
struct TRecTime;

namespace storage {

// Which copy of an area's slot table to read.
enum class SlotCopy { Primary, Mirror };

// Areas 1 and 2 of the drive into the table from row 0; may close the open
// block of each area's newest recording on the disk. Always true.
bool LoadEntryTable(TNoxTool& tool, int drive, std::span<uint8_t> table, uint32_t& count);

// The slot-table form: 0 with the oldest and newest slot and the copy that decided
// (its rows are the ones to load), -2 no valid slot, -1 unusable.
int LoadEntrySlots(TNoxTool& tool, int drive, int area, uint32_t& oldest, uint32_t& newest, SlotCopy& decided);
// One copy (751 sectors) into the buffer; false when the read failed or came back short.
bool ReadSlotTable(TNoxTool& tool, int drive, int area, SlotCopy copy, std::span<uint8_t> buffer);
// 1 valid, 0 no valid slot, -1 a slot between oldest and newest is bad.
int ScanSlotTable(std::span<const uint8_t> buffer, uint32_t& oldest, uint32_t& newest);

// Closes the block that the recorder left open at the end of the recording of a
// row (128 bytes, updated in place). Writes only inside the area
// [areaStart, areaEnd) and only after every read it relies on succeeded. 1 when the
// row's last sector was set, else 0.
int RepairOpenBlock(TNoxTool& tool, int drive, std::span<uint8_t> row, uint32_t areaStart, uint32_t areaEnd);
// The first sector of the last block of the recording whose first pictures carry the
// key; its blocks lie a whole number of blocks after its first sector.
uint32_t FindLastBlock(TNoxTool& tool, int drive, const TRecTime& startTime, uint32_t firstSector,
                       uint32_t lastSector, uint32_t recordingKey, uint32_t areaEnd);

// Rows whose end year lies outside 1900..2100 take the end time of the
// header of the block that holds their last sector (type byte kept), when that
// header reads valid. Returns the last sector of the last row repaired, 0 when
// none was.
uint32_t repairDefaultEndTimes(SectorReader& sectors, std::span<uint8_t> table, uint32_t count);

// The sound of the family's blocks, by the record format and the codes of the
// last picture header read; a plain recording file's blocks sound the same.
std::optional<AudioFormat> codedAudioFormat(const AudioSource& source);

}  // namespace storage
