// SaveRawVod: the whole 2 MB blocks of a disk recording's range, byte for
// byte, as .VOD recording files that File Mode opens again. A part holds at
// most 2048 blocks (4 GB); parts begin at the recording's block numbers that
// are multiples of 2048, so a part's blocks lie at the offsets File Mode
// expects. Blocks of a wide-format disk get the "NVR" mark; nothing else of
// a block changes, whatever it holds. A sector the disk cannot read is
// copied as zeros, and only that sector.
#pragma once

namespace exporting {

class ExportRun;

// The extension of every part of a raw copy, a recording file File Mode opens.
inline constexpr const char* kVodExtension = ".VOD";

// The copy of the run's range, its output claimed and its result left in the run.
void SaveRawVod(ExportRun& run);

}  // namespace exporting
