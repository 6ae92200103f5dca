// The export worker's own reading of the recording it exports: its own disk
// access object, reading state and record stream, so that nothing the
// worker reads passes through the buffers or headers of the live view.
// Units are 2 MB blocks, given as sector offsets from the entry's first
// sector on a disk, or from the start of the recording file in File Mode.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "export/ExportJob.h"
#include "storage/AudioFormats.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4FrameDecoder.h"
#include "storage/PictureReadState.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"

class DriveAccess;

namespace exporting {

// A unit's sectors, and the unit of a block counted from the recording's first.
inline constexpr int64_t kUnitSectors = records::kBlockSectors;
inline int64_t unitOfBlock(int32_t block) { return int64_t(block) * kUnitSectors; }

// Why a picture of the range did not reach the export although it is
// listed: the disk or file refused its sectors, its first sector begins a
// picture record with a length no record has, its item points outside its
// block, its sectors hold no record of its kind (an imager fills the sectors
// it could not read with zeros), or they lie past the end of an image or
// file cut short.
enum class PictureLoss { None, Refused, ImpossibleRecord, ItemOutsideBlock, NotItsRecord, PastEnd };

// Whether the disk tool's reads since the watch began met a disk or file
// that refused them, or one that ends before the bytes they asked for.
class ReadWatch {
public:
    explicit ReadWatch(const TNoxTool& nox)
        : nox_(nox), refused_(nox.refusedReads()), cutShort_(nox.cutShortReads()) {}
    bool refused() const { return nox_.refusedReads() != refused_; }
    bool cutShort() const { return nox_.cutShortReads() != cutShort_; }

private:
    const TNoxTool& nox_;
    uint64_t refused_;
    uint64_t cutShort_;
};

class ExportReader;
struct BlockKind;

// Where a recording's bytes come from, as member operations of the reader,
// chosen once from the job's family: a disk's entry, read through the disk
// tool's disk reads, or a recording file, read through its file reads. Each
// read takes the sector where it begins: a disk's sector address, or the
// sector from the file's start, whose bytes lie at 512 times it.
struct RecordingReads {
    // The medium the loss traces name: "disk" or "file".
    const char* medium;
    // Whether the MPEG-4 walk traces the sector of each group it reads and
    // hands on; only a disk's groups are traced.
    bool tracesGroupSectors;
    // The sector units count from: the entry's first on a disk, the file's start.
    uint32_t (ExportReader::*firstSector)() const;
    bool (ExportReader::*blockHeaderAt)(uint32_t sector);
    int (ExportReader::*pictureAt)(uint32_t sector);
    int (ExportReader::*recordPartAt)(uint32_t sector, uint32_t count, uint32_t first);
    bool (ExportReader::*sectorsAt)(std::span<uint8_t> destination, uint32_t sector);
    void (ExportReader::*wideBlockHeaderAt)(std::span<uint8_t> header, uint32_t sector);
    int (ExportReader::*audioRecordAt)(uint32_t sector, uint32_t& stamp);
    Mpeg4GroupPlace (ExportReader::*groupPlaceAt)(uint32_t sector) const;
    // The job names the recording these reads read.
    bool (ExportReader::*holdsRecording)() const;
};

class ExportReader {
public:
    // blocks: the kind of block the recording is made of, whose disk row
    // gives a disk recording's first sector.
    ExportReader(const ExportJob& job, DriveAccess& drives, const BlockKind& blocks);

    TNoxTool& nox() { return nox_; }
    const TNoxTool& nox() const { return nox_; }
    // What the headers and pictures the worker read last say about the recording.
    const TRecordingFacts& facts() const { return facts_; }
    // Where the recording's bytes come from, as the job's family says.
    const RecordingReads& reads() const { return reads_; }
    // The job names the recording to read: a recording file, or on a disk
    // the row of its kind of block.
    bool holdsRecording() const { return (this->*reads_.holdsRecording)(); }
    int disk() const { return disk_; }

    // The block header of the unit into the reading state; false when it
    // cannot be read or lists no valid count of items.
    bool readBlockHeader(int64_t unit);
    // Items of the header read last; 0 for a header that is not valid.
    uint32_t itemCount() const;
    bool audioPartFirst() const;  // item 0 is the block's audio part
    uint16_t itemOffset(uint32_t item) const;
    // The sector of the item of the unit: the item's offset from the unit's
    // first sector, which lies at the entry's first sector plus the unit on a
    // disk and at the unit in a file (32-bit, as sector addresses are).
    uint32_t sectorOf(int64_t unit, uint32_t item) const;

    // True when the sector lies in the unit past its header, where an item
    // of the unit can begin; an item pointing elsewhere is impossible.
    bool insideUnit(int64_t unit, uint32_t sector) const;

    // The picture record at the sector; its size code, -1 for a bad picture.
    int readPicture(uint32_t sector);
    // The picture read last is lost rather than bad: the disk or file
    // refused its sectors or ends before them, or its first sector begins no
    // picture record or one with a length no record has, so it could not be
    // read whole. The one picture that gives nothing without being lost is
    // a record of its own with a possible length.
    PictureLoss pictureLoss() const { return pictureLoss_; }
    bool pictureLost() const { return pictureLoss_ != PictureLoss::None; }
    // The record as read, in whole sectors.
    std::span<const uint8_t> record() const { return record_.bytes(); }

    // The audio part at the sector, from picture `first` of `count` up to
    // picture `end` (count: to its end), each picture's share in whole
    // sectors as the player takes them. The bytes read, which lie at the
    // start of the reader's own audio stream (audioBytes), or -1. `room`:
    // the sectors the block gives the part before its first picture (0: not
    // known); a part that claims no sound where its block left it room is
    // not the part recorded (an imager's zeros read so) and gives -1.
    int readAudioShare(uint32_t sector, uint32_t room, uint32_t count, uint32_t first, uint32_t end);
    // The first n bytes of the audio read last.
    std::span<const uint8_t> audioBytes(size_t n) const;

    // Where the blocks come from, as the format of their sound depends on
    // it, with the audio codes of the last picture read.
    AudioSource soundSource() const;

    // True when a block of the units from first to last (inclusive) starts
    // with an audio part. Reads the headers aside, leaving the reading state
    // and the facts as they are.
    bool anyAudioPart(int64_t firstUnit, int64_t lastUnit);

    // Wide blocks, of a wide-format disk or of a recording file of the NVR
    // kind: the unit's header into the buffer (a header that cannot be read
    // lists no items), and an audio record with its stamp (its byte count,
    // or -1), whose bytes then lie at audioBytes.
    void readWideBlockHeader(std::span<uint8_t> header, int64_t unit);
    int readAudioRecord(uint32_t sector, uint32_t& stamp);

    // The unit's first sector: the entry's first sector plus the unit on a
    // disk, the unit itself in a file.
    uint32_t unitSector(int64_t unit) const;

    // Whole sectors of the disk, or of the file, from the sector on.
    bool readSectors(std::span<uint8_t> destination, uint32_t sector);

    // Where the MPEG-4 group at the sector lies: on the disk or in the file.
    Mpeg4GroupPlace groupPlace(uint32_t sector) const;

private:
    static const RecordingReads kDiskReads;
    static const RecordingReads kFileReads;

    // The loss a picture whose first sector reads so stands for.
    static PictureLoss lossOfHead(std::span<const uint8_t> firstSector);

    uint32_t diskFirstSector() const;
    uint32_t fileFirstSector() const;
    bool diskHoldsRecording() const { return entryFirstSector_.has_value(); }
    // A recording file is itself the recording.
    bool fileHoldsRecording() const { return true; }
    bool readDiskBlockHeader(uint32_t sector);
    bool readFileBlockHeader(uint32_t sector);
    int readDiskPicture(uint32_t sector);
    int readFilePicture(uint32_t sector);
    int readDiskRecordPart(uint32_t sector, uint32_t count, uint32_t first);
    int readFileRecordPart(uint32_t sector, uint32_t count, uint32_t first);
    bool readDiskSectors(std::span<uint8_t> destination, uint32_t sector);
    bool readFileSectors(std::span<uint8_t> destination, uint32_t sector);
    void readDiskWideBlockHeader(std::span<uint8_t> header, uint32_t sector);
    void readFileWideBlockHeader(std::span<uint8_t> header, uint32_t sector);
    int readDiskAudioRecord(uint32_t sector, uint32_t& stamp);
    int readFileAudioRecord(uint32_t sector, uint32_t& stamp);
    Mpeg4GroupPlace diskGroupPlace(uint32_t sector) const;
    Mpeg4GroupPlace fileGroupPlace(uint32_t sector) const;

    TNoxTool nox_;
    PictureReadState state_;
    TRecordingFacts facts_;
    MemoryStream record_;
    MemoryStream audio_;
    // The job's family: how its pictures are sized and its sound plays.
    const storage::RecorderFamily& family_;
    const RecordingReads& reads_;
    int disk_;
    std::optional<uint32_t> entryFirstSector_;  // none: the request holds no row of the recording's kind
    std::string path_;
    PictureLoss pictureLoss_ = PictureLoss::None;
};

}  // namespace exporting
