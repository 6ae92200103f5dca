// The disk access object: the reads of recorder disks and recording files,
// and the few writes a recorder disk ever gets. The program's one object
// NoxTool recognises the disks, loads their indexes and serves the main form's
// reads; the export dialog and the export worker each read through a tool of
// their own over the same drives. A tool's buffers hold what its last read
// put there, until its next one: a reader keeps what it needs in buffers of
// its own (the streams the reads fill), and reads of one tool never overlap.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "storage/DriveAccess.h"
#include "storage/RecorderFamily.h"
#include "storage/RecordingFacts.h"
#include "storage/SectorReader.h"

struct TRecTime;
class MemoryStream;
struct TPictureRecord;

// The outside 5802 library's call with its progress report (see
// storage/gorsel/Gorsel.h); Load5802List calls it through this pointer so that
// tests can stand in for the library.
using ListFrom5802Function = int (*)(int drive, void* rows, unsigned int* rowBytes, void* alarms,
                                     unsigned int* alarmBytes, int layout, int options,
                                     int (*progress)(void* context, unsigned int sector, unsigned int diskSectors),
                                     void* context);
// How far a long walk along a disk has come; false stops it.
using WalkProgress = std::function<bool(uint32_t sector, uint32_t diskSectors)>;

// Recordings of area 1 begin this many sectors after its base.
inline constexpr uint32_t kArea1DataOffset = 8192;

// Where the index areas of one drive lie, in sectors.
struct TDriveArea {
    uint32_t Area1Base;
    uint32_t IndexSector;
    uint32_t Area2Base;  // 0 = no area 2
    uint32_t Area1Size;
    uint32_t Area2Size;
    uint32_t Area2IndexOffset;
    uint32_t Reserved[3];
};
static_assert(sizeof(TDriveArea) == 36);

class TNoxTool {
public:
    static constexpr uint32_t kSectorBytes = SectorReader::kSectorBytes;
    static constexpr uint32_t kPictureBufferBytes = 82944;     // 162 sectors: the largest picture record
    static constexpr uint32_t kBlockBufferBytes = 1048576;
    static constexpr uint32_t kRecordBufferBytes = 409600;     // 800 sectors
    static constexpr uint32_t kAlarmRecordBytes = 320040;
    static constexpr int kDriveCount = 20;                     // drives with an area record
    static constexpr int kMaxDrive = 20;                       // highest drive number

    TNoxTool();
    explicit TNoxTool(DriveAccess& drives);
    ~TNoxTool();
    TNoxTool(const TNoxTool&) = delete;
    TNoxTool& operator=(const TNoxTool&) = delete;

    std::vector<uint8_t> PictureBuffer;
    std::vector<uint8_t> BlockBuffer;
    // The family recognition found on the drive it probed last; none before
    // a probe and after one that found no recorder disk.
    const storage::RecorderFamily* DiskFamily = nullptr;
    int32_t HeaderCacheDrive = -1;
    int32_t HeaderCacheLba = -1;
    int32_t Alarm5802Count = 0;
    std::vector<uint8_t> RecordBuffer;
    TDriveArea DriveArea[kDriveCount] = {};
    std::vector<uint8_t> Alarm5802Records;
    // The family recognition found on each drive; none where it found none.
    const storage::RecorderFamily* DriveFamily[kDriveCount] = {};

    void Close();

    // A drive recognition probes and keeps an area record and a family for (0..19).
    static bool probedDrive(int drive) { return drive >= 0 && drive < kDriveCount; }

    // --- What recognition and the scans found -------------------------------------------
    // The family recognition found on the drive; the default disk family for
    // a drive it found none on, or never probes (outside 0..19).
    const storage::RecorderFamily& familyOf(int drive) const {
        const storage::RecorderFamily* found = probedDrive(drive) ? DriveFamily[drive] : nullptr;
        return found ? *found : storage::kDefaultDiskFamily;
    }
    // No disk probed yet: the state at start-up.
    void forgetDiskFamily() { DiskFamily = nullptr; }
    // The alarm records of the 5802 disk loaded last no longer count.
    void clearAlarms5802() { Alarm5802Count = 0; }

    // --- Sector and file transfers -------------------------------------------------
    // Byte counts are rounded up to whole sectors on the drive (below 512 reads one
    // sector); only byteCount bytes ever reach the caller's buffer. True when at
    // least one byte moved. A short read zero-fills the rest of the caller's bytes so
    // nothing stale is taken for disk content; transferred (when given) receives the
    // number of the caller's bytes that really came from the drive.
    bool ReadSectors(void* destination, int drive, uint32_t byteCount, uint32_t lba,
                     uint32_t* transferred = nullptr);
    bool WriteSectors(const void* source, int drive, uint32_t byteCount, uint32_t lba);
    // True when the file could be opened; bytes beyond what the file held are zero.
    bool ReadFileAt(void* destination, const std::string& path, uint32_t byteCount, uint64_t byteOffset,
                    uint32_t* transferred = nullptr);
    bool WriteFileAt(const void* source, const std::string& path, uint32_t byteCount, uint64_t byteOffset);
    // The reads of this tool that the drive or the file refused (an I/O
    // error, or a drive or file that cannot be opened), as apart from reads
    // that come back short at the end of a drive or file: a reader that
    // counts them before and after a read tells a record it could not read
    // from one it read and found bad.
    uint64_t refusedReads() const { return refusedReads_; }
    // The reads of this tool that came back short because the drive or the
    // file ends before the bytes asked for (an image or a file cut short):
    // bytes that are not there, as apart from bytes read and found bad.
    uint64_t cutShortReads() const { return cutShortReads_; }
    // One sector, for the 5802 stream headers; always true (an unreadable sector reads as
    // zeros). notedSector, the caller's note of the sector its buffer now holds, receives lba.
    bool ReadSectorAt(void* destination, int drive, uint32_t lba, uint32_t& notedSector);

    // --- Recognition ---------------------------------------------------------------------
    bool DetectDisk(int drive);
    uint32_t DriveSectors(int drive);

    // --- Entry index ----------------------------------------------------------------------
    // Each disk family loads its index with a loader of its own (storage/families/),
    // into the caller's row buffer from row 0 in the family's on-disk layout (128,
    // 256 or 184 bytes a row), up to the table's room or kEntryTableRows rows,
    // whichever is less; rows beyond it are dropped with a trace line.
    static constexpr uint32_t kEntryTableRows = 4000;
    static constexpr uint32_t kMaxAlarmRecords = 8000;
    // The 5802 library's list call, which the 5802 family's loader makes.
    ListFrom5802Function listFrom5802;

    // 0 with an ordering count of seconds (every month 31 days), -1 for a time out of range.
    static int TimeToSeconds(const TRecTime& time, int64_t& seconds);
    // Writes a recording file (whole 2 MB blocks) to area 1 from the sector and appends
    // its entry to the ring. False, with nothing written, when the drive or file cannot
    // be opened, the area keeps a slot table, the ring is full, or the file does not fit.
    bool CopyFileToDisk(int drive, const std::string& path, uint32_t firstSector);
    // The first sector a recording of area 1 may use, past the index and its
    // ring; 0 when the drive has no known index.
    uint32_t area1DataStart(int drive) const;

    // --- Block headers, pictures and records -------------------------------------------------
    // Headers go into the caller's buffer (at least 2048 bytes; the header cache serves
    // only the buffer it was filled in); blocks into a 2 MB buffer. The default header
    // reads put the header's format into the caller's facts, valid or not.
    bool ReadBlockHeader(std::span<uint8_t> header, int drive, uint32_t lba, TRecordingFacts& facts);
    bool ReadFileBlockHeader(std::span<uint8_t> header, const std::string& path, uint32_t byteCount,
                             uint64_t byteOffset, TRecordingFacts& facts);
    // 2 when the header carries the NVR mark, 1 when not; nothing of the test stays with the tool.
    int ReadBlockHeaderNvr(std::span<uint8_t> header, int drive, uint32_t lba);
    int ReadFileBlockHeaderNvr(std::span<uint8_t> header, const std::string& path, uint32_t byteCount,
                               uint64_t byteOffset);
    // ReadFileBlockHeaderNvr of a header whose bytes were read already (as a
    // default header): its first 2048 bytes go into the caller's buffer.
    int TakeFileBlockHeaderNvr(std::span<uint8_t> header, std::span<const uint8_t> read);
    // True when the block could be read (an unreadable block is left all zeros).
    bool ReadBlock(std::span<uint8_t> block, int drive, uint32_t lba);
    // 1 when the block could be read, 0 otherwise; "NVR" is written into bytes 1..3 either way.
    int ReadBlockAsNvr(std::span<uint8_t> block, int drive, uint32_t lba);
    // The block as the drive holds it, for a copy: read again, as the two
    // above do, while its item count is past maxItems (a read can come back
    // garbled), but never repaired for reading, so a count no header may
    // hold stays in the copy. True when the block could be read (an
    // unreadable block is left all zeros).
    bool ReadBlockAsStored(std::span<uint8_t> block, int drive, uint32_t lba, uint32_t maxItems);
    // The picture's size code, -1 on failure. The picture's fields go into the caller's
    // facts (not from a 5802 disk), whose record format and picture mode then decide the code.
    // The family of the recording read sizes the picture; without one, a
    // disk's picture is sized by the family recognition found the drive to be.
    int ReadPicture(int drive, uint32_t lba, MemoryStream& stream, TRecordingFacts& facts);
    int ReadPicture(int drive, uint32_t lba, MemoryStream& stream, TRecordingFacts& facts,
                    const storage::RecorderFamily& family);
    int ReadFilePicture(MemoryStream& stream, const std::string& path, uint64_t byteOffset, TRecordingFacts& facts,
                        const storage::RecorderFamily& family);
    // What a picture read leaves in the facts: the picture's fields, where
    // the family's pictures carry them.
    static void takePictureFacts(const TPictureRecord& picture, const storage::RecorderFamily& family,
                                 TRecordingFacts& facts);
    // The size code of a w x h picture by the family's rules and the formats.
    static int PictureSizeCode(uint32_t width, uint32_t height, const storage::PictureSizeRules& rules,
                               const TRecordingFacts& facts);
    int ReadRecord(int drive, uint32_t lba, MemoryStream& stream);
    int ReadFileRecord(MemoryStream& stream, const std::string& path, uint64_t byteOffset);
    int ReadRecordPartToStream(int drive, uint32_t lba, MemoryStream& stream, uint32_t parts, uint32_t part);
    int ReadFileRecordPartToStream(const std::string& path, MemoryStream& stream, uint64_t byteOffset,
                                   uint32_t parts, uint32_t part);
    int ReadRecordToStream(int drive, uint32_t lba, MemoryStream& stream, uint32_t& stamp);
    int ReadFileRecordToStream(const std::string& path, uint64_t byteOffset, MemoryStream& stream, uint32_t& stamp);
    int ReadSectorsToStream(int drive, uint32_t lba, MemoryStream& stream, uint32_t sectorCount);
    int ReadSectorToStream(int drive, uint32_t lba, MemoryStream& stream);
    int ReadFileSectorToStream(MemoryStream& stream, const std::string& path, uint64_t byteOffset);

    // Forgets the cached block header; done after every write and at every probe of a drive.
    void dropHeaderCache();

    DriveAccess& drives() { return drives_; }

private:
    static bool validDrive(int drive) { return drive >= 0 && drive <= kMaxDrive; }
    bool readWhole(std::span<uint8_t> destination, int drive, uint32_t lba);
    bool readFileWhole(std::span<uint8_t> destination, const std::string& path, uint64_t byteOffset);
    bool readUntilCountFits(std::span<uint8_t> destination, int drive, uint32_t lba, uint32_t maxItems);
    bool readRetryingCount(std::span<uint8_t> destination, int drive, uint32_t lba, uint32_t maxItems);
    // 2 when a file's block header carries the NVR mark (traced), 1 when not.
    static int fileNvrMark(std::span<const uint8_t> header);
    static void fillStream(MemoryStream& stream, const uint8_t* bytes, uint32_t length, size_t slack);
    // Reads whole sectors of one record into the destination, from the
    // record's sector `from` on; false when they cannot all be read.
    using RecordSectorsReader = std::function<bool(std::span<uint8_t> destination, uint32_t from)>;
    int recordToStream(const RecordSectorsReader& read, MemoryStream& stream, uint32_t& stamp);

    DriveAccess& drives_;
    uint64_t refusedReads_ = 0;
    uint64_t cutShortReads_ = 0;
    // The buffer that holds the cached header: the cache serves only reads into it.
    const uint8_t* headerCacheBuffer_ = nullptr;
};

// The one disk access object of the program.
extern TNoxTool NoxTool;
