// One recorder family as storage meets it: the description recognition hands
// out for a disk (and the File Mode scan for a recording file), with the
// family's own reading of its index, its pictures and its sound. Callers take
// the operation from the description instead of asking which family it is;
// each family fills its description in a file of its own under families/.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

struct AudioFormat;
struct AudioSource;
struct DiskScanTables;
struct TDriveArea;
struct TVodFileRow;
class TNoxTool;

namespace storage {

struct DiskMark;

// Which rules of the picture size table a family's pictures are sized by,
// besides the rules every family shares.
struct PictureSizeRules {
    bool wideSizes = false;    // the half- and full-width sizes of wide blocks
    bool streamSizes = false;  // the sizes of a 5802 stream's pictures
};

struct RecorderFamily {
    // Its recordings are files of a folder, read by their path; a disk's are
    // read from the drive through its entry rows.
    bool recordingFiles;
    // What recognition knows a disk of the family by; none for recording files.
    std::span<const DiskMark> marks;

    // --- The entry index of a disk; none for recording files ------------------------
    // Bytes of one row of the family's entry table, 0 for a family without one.
    size_t entryRowBytes;
    // The caller's table the family's rows go into.
    std::span<uint8_t> (*entryTable)(const DiskScanTables& tables);
    // Loads the drive's rows into the table from row 0; the rows loaded.
    // progress, when given, hears how far a long walk has come and may stop it.
    uint32_t (*loadEntries)(TNoxTool& tool, int drive, std::span<uint8_t> table,
                            const std::function<bool(uint32_t sector, uint32_t diskSectors)>& progress);
    // The loader also replaces the tool's alarm records.
    bool loadsAlarms;
    // Bit t (1..4) set for each recording type the row carries.
    uint32_t (*rowTypes)(std::span<const uint8_t> row);
    // Mends the rows the recorder left damaged; the last sector of the last
    // row mended, 0 when none was. Null for a family whose rows need none.
    uint32_t (*repairEntries)(TNoxTool& tool, int drive, std::span<uint8_t> table, uint32_t count);
    // Stores each row's size in 4 KB units; null for a family whose rows keep none.
    void (*storeEntrySizes)(std::span<uint8_t> table, uint32_t count, const TDriveArea& area);

    // --- Pictures and blocks --------------------------------------------------------
    PictureSizeRules pictureSizes;
    // Its pictures carry the fields (rate, record format, sound codes) a
    // picture read passes on to the caller's facts.
    bool picturesCarryFacts;

    // --- Sound ----------------------------------------------------------------------
    // The format a block's sound plays in; nothing when no output plays it.
    std::optional<AudioFormat> (*audioFormat)(const AudioSource& block);
};

// The families this program reads.
extern const RecorderFamily kDefaultDiskFamily;  // JPEG and MPEG-4 disks of the tag and label kinds
extern const RecorderFamily kWideDiskFamily;
extern const RecorderFamily kDisk5802Family;
extern const RecorderFamily kRecordingFileFamily;  // a plain recording file
extern const RecorderFamily kNvrFileFamily;        // a recording file of the NVR kind

// The disk families recognition tries; their marks say in which order.
inline constexpr std::array<const RecorderFamily*, 3> kDiskFamilies = {&kDisk5802Family, &kDefaultDiskFamily,
                                                                       &kWideDiskFamily};

// The family of a recording file, by the mark its first block carries.
const RecorderFamily& familyOfFile(const TVodFileRow& file);

}  // namespace storage
