/*
 * Implements the reader by sending each read through one of two static tables of member pointers,
 * chosen once in the constructor from the family. Public methods turn a unit into an absolute
 * sector with unitSector and then call that table's entry. Disk entries pass disk_ and the sector
 * address to nox_, and file entries pass path_ and the sector times kSectorBytes as a byte offset.
 * readBlockHeader fills state_.BlockHeader, and itemCount, audioPartFirst, itemOffset and sectorOf
 * read that buffer, so they reflect the last header read. Picture and audio reads overwrite
 * record_, audio_ and facts_ each time.
 */
#include "export/reading/ExportReader.h"

#include "export/reading/BlockKinds.h"

#include <algorithm>
#include <array>

#include "storage/records/AudioRecords.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

constexpr uint64_t kSectorBytes = TNoxTool::kSectorBytes;

}  // namespace

// reads_ is set from family_, which is declared before it and therefore already bound here. The
// job's family must outlive the reader. path_ is empty when the request has no file entry.
ExportReader::ExportReader(const ExportJob& job, DriveAccess& drives, const BlockKind& blocks)
    : nox_(drives),
      family_(*job.family),
      reads_(family_.recordingFiles ? kFileReads : kDiskReads),
      disk_(job.request.Disk),
      entryFirstSector_(blocks.firstSector(job.request)),
      path_(job.request.FileEntry ? job.request.FileEntry->FilePath : std::string()) {}

const RecordingReads ExportReader::kDiskReads{.medium = "disk",
                                              .tracesGroupSectors = true,
                                              .firstSector = &ExportReader::diskFirstSector,
                                              .blockHeaderAt = &ExportReader::readDiskBlockHeader,
                                              .pictureAt = &ExportReader::readDiskPicture,
                                              .recordPartAt = &ExportReader::readDiskRecordPart,
                                              .sectorsAt = &ExportReader::readDiskSectors,
                                              .wideBlockHeaderAt = &ExportReader::readDiskWideBlockHeader,
                                              .audioRecordAt = &ExportReader::readDiskAudioRecord,
                                              .groupPlaceAt = &ExportReader::diskGroupPlace,
                                              .holdsRecording = &ExportReader::diskHoldsRecording};
const RecordingReads ExportReader::kFileReads{.medium = "file",
                                              .tracesGroupSectors = false,
                                              .firstSector = &ExportReader::fileFirstSector,
                                              .blockHeaderAt = &ExportReader::readFileBlockHeader,
                                              .pictureAt = &ExportReader::readFilePicture,
                                              .recordPartAt = &ExportReader::readFileRecordPart,
                                              .sectorsAt = &ExportReader::readFileSectors,
                                              .wideBlockHeaderAt = &ExportReader::readFileWideBlockHeader,
                                              .audioRecordAt = &ExportReader::readFileAudioRecord,
                                              .groupPlaceAt = &ExportReader::fileGroupPlace,
                                              .holdsRecording = &ExportReader::fileHoldsRecording};

// With no row, units count from sector 0; holdsRecording is how callers find out that this has
// happened.
uint32_t ExportReader::diskFirstSector() const { return entryFirstSector_.value_or(0); }

uint32_t ExportReader::fileFirstSector() const { return 0; }

uint32_t ExportReader::unitSector(int64_t unit) const {
    // Example: with an entry first sector of 1000, unit 8192 lies at disk sector 9192. In a file
    // the same unit is sector 8192.
    return (this->*reads_.firstSector)() + static_cast<uint32_t>(unit);
}

bool ExportReader::readBlockHeader(int64_t unit) { return (this->*reads_.blockHeaderAt)(unitSector(unit)); }

bool ExportReader::readDiskBlockHeader(uint32_t sector) {
    return nox_.ReadBlockHeader(state_.BlockHeader, disk_, sector, facts_);
}

bool ExportReader::readFileBlockHeader(uint32_t sector) {
    // The product is taken in 64 bits because sector times kSectorBytes would overflow 32 bits
    // once a file passes 4 GiB.
    return nox_.ReadFileBlockHeader(state_.BlockHeader, path_, PictureReadState::kBlockHeaderBufferBytes,
                                    uint64_t(sector) * kSectorBytes, facts_);
}

uint32_t ExportReader::itemCount() const {
    const uint32_t count = *records::ByteReader(state_.BlockHeader).field<&TBlockHeader::ItemCount>();
    // A count outside 1 to kMaxBlockItems gives 0, so loops over the items of a damaged header do
    // nothing.
    return count >= 1 && count <= records::kMaxBlockItems ? count : 0;
}

bool ExportReader::audioPartFirst() const {
    return *records::ByteReader(state_.BlockHeader).field<&TBlockHeader::AudioPartFlag>() == 1;
}

uint16_t ExportReader::itemOffset(uint32_t item) const {
    return TBlockHeader::itemOffsetIn(state_.BlockHeader, item).value_or(0);
}

bool ExportReader::insideUnit(int64_t unit, uint32_t sector) const {
    // The unsigned subtraction makes a sector before the unit wrap to a large offset, so it fails
    // the upper bound instead of passing as negative.
    const uint32_t offset = sector - unitSector(unit);
    return offset >= records::kBlockHeaderSectors && offset < records::kBlockSectors;
}

uint32_t ExportReader::sectorOf(int64_t unit, uint32_t item) const { return unitSector(unit) + itemOffset(item); }

int ExportReader::readPicture(uint32_t sector) {
    // The watch records the disk tool's refused and cut-short counters before the read, so only
    // this read's failures count.
    const ReadWatch watch(nox_);
    const int sizeCode = (this->*reads_.pictureAt)(sector);
    // The loss is reset after each read so that the previous picture's loss does not carry over.
    pictureLoss_ = PictureLoss::None;
    if (watch.refused()) {
        pictureLoss_ = PictureLoss::Refused;
    } else if (sizeCode == -1) {
        // A refusal takes precedence over everything else. Otherwise a -1 from a read cut short is
        // PastEnd, and any other -1 is judged by the first sector left in the tool's picture
        // buffer. A bad picture with a sound head stays None.
        pictureLoss_ = watch.cutShort() ? PictureLoss::PastEnd : lossOfHead(nox_.PictureBuffer);
    }
    return sizeCode;
}

int ExportReader::readDiskPicture(uint32_t sector) { return nox_.ReadPicture(disk_, sector, record_, facts_, family_); }

int ExportReader::readFilePicture(uint32_t sector) {
    return nox_.ReadFilePicture(record_, path_, uint64_t(sector) * kSectorBytes, facts_, family_);
}

PictureLoss ExportReader::lossOfHead(std::span<const uint8_t> firstSector) {
    uint32_t length = 0;
    // Only the first sector is checked; a head that reads as a picture falls to None.
    switch (records::recordHead(firstSector.first(kSectorBytes), length)) {
    case records::RecordHead::NoPicture:
        return PictureLoss::NotItsRecord;
    case records::RecordHead::ImpossibleLength:
        return PictureLoss::ImpossibleRecord;
    default:
        return PictureLoss::None;
    }
}

int ExportReader::readAudioShare(uint32_t sector, uint32_t room, uint32_t count, uint32_t first, uint32_t end) {
    const int bytes = (this->*reads_.recordPartAt)(sector, count, first);
    // The result is returned as it stands when the read failed, or when it read something and the
    // share runs to the part's end. That leaves an empty part, which must be checked against its
    // room, and a share that must be trimmed.
    if (bytes < 0 || (bytes > 0 && end >= count)) return bytes;
    // The part's length in sectors, from its first sector: a part of none
    // where the recorder, which writes a block's sound up to its first
    // picture, left room is no part it wrote; otherwise the length gives
    // where the share of picture `end` begins.
    std::array<uint8_t, kSectorBytes> head{};
    if (!readSectors(head, sector)) return -1;
    const uint64_t sectors = *records::ByteReader(head).field<&TAudioPartHead::DataSectors>();
    // A room of 0 (unknown) or 1 lets a part that claims no sectors pass.
    if (sectors == 0 && room > 1) return -1;
    if (bytes == 0) return 0;
    // Example: 100 data sectors, count 4, first 1, end 3 give skipped 25 and through 75, so 50
    // sectors' bytes, capped at the bytes actually read.
    const uint64_t skipped = sectors * first / count;
    // Taking max(end, first) keeps through at or above skipped, so the unsigned difference cannot
    // wrap when end is below first.
    const uint64_t through = sectors * std::max(end, first) / count;
    return int(std::min<uint64_t>((through - skipped) * kSectorBytes, uint64_t(bytes)));
}

int ExportReader::readDiskRecordPart(uint32_t sector, uint32_t count, uint32_t first) {
    return nox_.ReadRecordPartToStream(disk_, sector, audio_, count, first);
}

int ExportReader::readFileRecordPart(uint32_t sector, uint32_t count, uint32_t first) {
    return nox_.ReadFileRecordPartToStream(path_, audio_, uint64_t(sector) * kSectorBytes, count, first);
}

std::span<const uint8_t> ExportReader::audioBytes(size_t n) const {
    // n is clamped to the stream's size, so asking for more than was read gives only what is
    // there.
    return audio_.bytes().first(std::min(n, audio_.size()));
}

AudioSource ExportReader::soundSource() const {
    // The codes come from facts_, so this reflects whichever header or picture was read last.
    return {.family = &family_,
            .RecordFormat = facts_.RecordFormat,
            .AudioChannelCode = facts_.AudioChannelCode,
            .AudioRateCode = facts_.AudioRateCode};
}

bool ExportReader::readSectors(std::span<uint8_t> destination, uint32_t sector) {
    return (this->*reads_.sectorsAt)(destination, sector);
}

bool ExportReader::readDiskSectors(std::span<uint8_t> destination, uint32_t sector) {
    return nox_.ReadSectors(destination.data(), disk_, uint32_t(destination.size()), sector);
}

bool ExportReader::readFileSectors(std::span<uint8_t> destination, uint32_t sector) {
    return nox_.ReadFileAt(destination.data(), path_, uint32_t(destination.size()), uint64_t(sector) * kSectorBytes);
}

bool ExportReader::anyAudioPart(int64_t firstUnit, int64_t lastUnit) {
    std::array<uint8_t, records::kBlockHeaderBytes> header{};
    // The loop steps one block at a time. A header that cannot be read is skipped rather than
    // ending the search.
    for (int64_t unit = firstUnit; unit <= lastUnit; unit += records::kBlockSectors) {
        if (!readSectors(header, unitSector(unit))) continue;
        // field gives an optional, which compares unequal to 1 when the field cannot be read.
        if (records::ByteReader(header).field<&TBlockHeader::AudioPartFlag>() == 1) return true;
    }
    return false;
}

void ExportReader::readWideBlockHeader(std::span<uint8_t> header, int64_t unit) {
    (this->*reads_.wideBlockHeaderAt)(header, unitSector(unit));
}

void ExportReader::readDiskWideBlockHeader(std::span<uint8_t> header, uint32_t sector) {
    nox_.ReadBlockHeaderNvr(header, disk_, sector);
}

void ExportReader::readFileWideBlockHeader(std::span<uint8_t> header, uint32_t sector) {
    nox_.ReadFileBlockHeaderNvr(header, path_, records::kBlockHeaderBytes, uint64_t(sector) * kSectorBytes);
}

int ExportReader::readAudioRecord(uint32_t sector, uint32_t& stamp) {
    // stamp is zeroed first, so a failed read leaves 0 rather than the caller's old value.
    stamp = 0;
    return (this->*reads_.audioRecordAt)(sector, stamp);
}

int ExportReader::readDiskAudioRecord(uint32_t sector, uint32_t& stamp) {
    return nox_.ReadRecordToStream(disk_, sector, audio_, stamp);
}

int ExportReader::readFileAudioRecord(uint32_t sector, uint32_t& stamp) {
    return nox_.ReadFileRecordToStream(path_, uint64_t(sector) * kSectorBytes, audio_, stamp);
}

Mpeg4GroupPlace ExportReader::groupPlace(uint32_t sector) const { return (this->*reads_.groupPlaceAt)(sector); }

// The place keeps the disk and sector, or the path and sector, so the group can be read again
// later from the same medium.
Mpeg4GroupPlace ExportReader::diskGroupPlace(uint32_t sector) const { return Mpeg4GroupPlace::onDisk(disk_, sector); }

Mpeg4GroupPlace ExportReader::fileGroupPlace(uint32_t sector) const { return Mpeg4GroupPlace::inFile(path_, sector); }

}  // namespace exporting
