// The disk access object: every read of a recorder disk or of a recording
// file, and the few writes a recorder disk ever gets, go through the one
// object NoxTool. It keeps no open handle; each call opens, transfers and
// closes. Its buffers are allocated once and shared by every caller, so reads
// of different threads must not overlap (callers serialise them).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "storage/DriveAccess.h"

struct TAreaLabel;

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

enum TDiskFamily : int32_t {
    kNoRecorderDisk = 0,
    kDefaultFormat = 1,
    kWideFormat = 2,
    kFormat5802 = 3,
};

class TNoxTool {
public:
    static constexpr uint32_t kSectorBytes = 512;
    static constexpr uint32_t kPictureBufferBytes = 82944;     // 162 sectors: the largest picture record
    static constexpr uint32_t kBlockBufferBytes = 1048576;
    static constexpr uint32_t kRecordBufferBytes = 409600;     // 800 sectors
    static constexpr uint32_t kAlarmRecordBytes = 320040;
    static constexpr int kDriveCount = 20;                     // drives with an area record
    static constexpr int kMaxDrive = 20;                       // highest drive number
    static constexpr int kNvrFlag = 20;                        // entry of WideDiskFlags for the last NVR test

    TNoxTool();
    explicit TNoxTool(DriveAccess& drives);
    ~TNoxTool();
    TNoxTool(const TNoxTool&) = delete;
    TNoxTool& operator=(const TNoxTool&) = delete;

    std::vector<uint8_t> PictureBuffer;
    std::vector<uint8_t> BlockBuffer;
    int32_t DiskFamily = kNoRecorderDisk;
    int32_t HeaderCacheDrive = -1;
    int32_t HeaderCacheLba = -1;
    int32_t Alarm5802Count = 0;
    std::vector<uint8_t> RecordBuffer;
    TDriveArea DriveArea[kDriveCount] = {};
    std::vector<uint8_t> Alarm5802Records;
    int32_t PictureRateIndex = 0;
    int32_t PictureRateTable = 0;
    int32_t RecordFormat = 0;
    int32_t PictureModeFlag = 0;
    int32_t AudioRateCode = 0;
    int32_t AudioChannelCode = 0;
    uint8_t WideDiskFlags[21] = {};
    uint8_t Disk5802Flags[21] = {};
    uint8_t PrevGpsRecord[88] = {};
    int32_t WideMode = 0;

    // Recognising a 5802 disk rearranges the main form's Disk Mode list
    // controls; the main form installs this hook to do it.
    std::function<void()> OnDisk5802Recognised;

    void Close();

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
    // One sector, for the 5802 stream headers; always true (an unreadable sector reads as zeros).
    bool ReadSectorAt(void* destination, int drive, uint32_t lba);

    // --- Recognition ---------------------------------------------------------------------
    bool DetectDisk(int drive);
    uint32_t DriveSectors(int drive);

    DriveAccess& Drives() { return drives_; }

private:
    static bool validDrive(int drive) { return drive >= 0 && drive <= kMaxDrive; }
    void probeAreaLabel(int drive, const TAreaLabel& label);

    DriveAccess& drives_;
};

// The one disk access object of the program.
extern TNoxTool NoxTool;
