/*
 * Reads an export's recording for the walks, either from a disk's raw sectors or from a recording
 * file, as the job's family says. Positions are units, which are sector offsets; unitSector turns
 * one into a disk sector past the entry's first sector, or into a file sector. File reads multiply
 * that sector by the sector size in 64 bits. Block headers, pictures and sound go into state the
 * reader holds, the read facts feed soundSource, and readPicture leaves a PictureLoss for the
 * caller to read afterwards.
 */
#include "export/ExportReader.h"

#include <algorithm>
#include <array>

#include "storage/records/AudioRecords.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

constexpr uint64_t kSectorBytes = TNoxTool::kSectorBytes;

// The disk entry's first sector, taken from the default or wide row; it is 0 for a recording file
// or a 5802 row, so there units are absolute sectors.
uint32_t firstSectorOf(const TExportRequest& request) {
    if (request.Entry) return request.Entry->FirstSector;
    if (request.WideEntry) return request.WideEntry->FirstSector;
    return 0;
}

}  // namespace

ExportReader::ExportReader(const ExportJob& job, DriveAccess& drives)
    : nox_(drives),
      family_(*job.family),
      fileMode_(family_.recordingFiles),
      disk_(job.request.Disk),
      entryFirstSector_(firstSectorOf(job.request)),
      path_(job.request.FileEntry ? job.request.FileEntry->FilePath : std::string()) {}

// Example: an entry starting at sector 1000 and unit 4096 give disk sector 5096; in file mode the
// same unit is file sector 4096.
uint32_t ExportReader::unitSector(int64_t unit) const {
    const uint32_t offset = static_cast<uint32_t>(unit);
    return fileMode_ ? offset : entryFirstSector_ + offset;
}

bool ExportReader::readBlockHeader(int64_t unit) {
    if (fileMode_)
        return nox_.ReadFileBlockHeader(state_.BlockHeader, path_, PictureReadState::kBlockHeaderBufferBytes,
                                        uint64_t(unitSector(unit)) * kSectorBytes, facts_);
    return nox_.ReadBlockHeader(state_.BlockHeader, disk_, unitSector(unit), facts_);
}

// A count outside 1 to kMaxBlockItems reads as 0, so a damaged header gives callers no items to
// loop over.
uint32_t ExportReader::itemCount() const {
    const uint32_t count = *records::ByteReader(state_.BlockHeader).field<&TBlockHeader::ItemCount>();
    return count >= 1 && count <= records::kMaxBlockItems ? count : 0;
}

bool ExportReader::audioPartFirst() const {
    return *records::ByteReader(state_.BlockHeader).field<&TBlockHeader::AudioPartFlag>() == 1;
}

uint16_t ExportReader::itemOffset(uint32_t item) const {
    return TBlockHeader::itemOffsetIn(state_.BlockHeader, item).value_or(0);
}

// The subtraction is unsigned: a sector before the unit wraps to a large offset and fails the
// upper bound, so only the block's sectors past its header pass.
bool ExportReader::insideUnit(int64_t unit, uint32_t sector) const {
    const uint32_t offset = sector - unitSector(unit);
    return offset >= records::kBlockHeaderSectors && offset < records::kBlockSectors;
}

uint32_t ExportReader::sectorOf(int64_t unit, uint32_t item) const { return unitSector(unit) + itemOffset(item); }

// A refusal outranks a size of -1. A -1 read cut short means the picture ran past the data's end;
// otherwise its first sector's head gives the cause. The loss is reset on every call.
int ExportReader::readPicture(uint32_t sector) {
    const ReadWatch watch(nox_);
    const int sizeCode =
        fileMode_ ? nox_.ReadFilePicture(record_, path_, uint64_t(sector) * kSectorBytes, facts_, family_)
                  : nox_.ReadPicture(disk_, sector, record_, facts_, family_);
    pictureLoss_ = PictureLoss::None;
    if (watch.refused()) {
        pictureLoss_ = PictureLoss::Refused;
    } else if (sizeCode == -1) {
        pictureLoss_ = watch.cutShort() ? PictureLoss::PastEnd : lossOfHead(nox_.PictureBuffer);
    }
    return sizeCode;
}

// Any other head, a plausible picture among them, names no cause.
PictureLoss ExportReader::lossOfHead(std::span<const uint8_t> firstSector) {
    uint32_t length = 0;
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
    const int bytes =
        fileMode_ ? nox_.ReadFileRecordPartToStream(path_, audio_, uint64_t(sector) * kSectorBytes, count, first)
                  : nox_.ReadRecordPartToStream(disk_, sector, audio_, count, first);
    // A failed read, or a share that runs to the part's end, is returned as read.
    if (bytes < 0 || (bytes > 0 && end >= count)) return bytes;
    // The part's length in sectors, from its first sector: a part of none
    // where the recorder, which writes a block's sound up to its first
    // picture, left room is no part it wrote; otherwise the length gives
    // where the share of picture `end` begins.
    std::array<uint8_t, kSectorBytes> head{};
    if (!readSectors(head, sector)) return -1;
    const uint64_t sectors = *records::ByteReader(head).field<&TAudioPartHead::DataSectors>();
    if (sectors == 0 && room > 1) return -1;
    if (bytes == 0) return 0;
    // Example: a part of 12 sectors shared by 4 pictures, with first 1 and end 2, gives skipped 3
    // and through 6, so 3 sectors' bytes, capped at what was read; max keeps through from falling
    // below skipped.
    const uint64_t skipped = sectors * first / count;
    const uint64_t through = sectors * std::max(end, first) / count;
    return int(std::min<uint64_t>((through - skipped) * kSectorBytes, uint64_t(bytes)));
}

std::span<const uint8_t> ExportReader::audioBytes(size_t n) const {
    return audio_.bytes().first(std::min(n, audio_.size()));
}

AudioSource ExportReader::soundSource() const {
    return {.family = &family_,
            .RecordFormat = facts_.RecordFormat,
            .AudioChannelCode = facts_.AudioChannelCode,
            .AudioRateCode = facts_.AudioRateCode};
}

bool ExportReader::readSectors(std::span<uint8_t> destination, uint32_t sector) {
    if (fileMode_)
        return nox_.ReadFileAt(destination.data(), path_, uint32_t(destination.size()),
                               uint64_t(sector) * kSectorBytes);
    return nox_.ReadSectors(destination.data(), disk_, uint32_t(destination.size()), sector);
}

// Steps one block at a time with lastUnit included; a header that cannot be read is skipped rather
// than ending the search.
bool ExportReader::anyAudioPart(int64_t firstUnit, int64_t lastUnit) {
    std::array<uint8_t, records::kBlockHeaderBytes> header{};
    for (int64_t unit = firstUnit; unit <= lastUnit; unit += records::kBlockSectors) {
        if (!readSectors(header, unitSector(unit))) continue;
        if (records::ByteReader(header).field<&TBlockHeader::AudioPartFlag>() == 1) return true;
    }
    return false;
}

void ExportReader::readWideBlockHeader(std::span<uint8_t> header, int64_t unit) {
    if (fileMode_) {
        nox_.ReadFileBlockHeaderNvr(header, path_, records::kBlockHeaderBytes,
                                    uint64_t(unitSector(unit)) * kSectorBytes);
    } else {
        nox_.ReadBlockHeaderNvr(header, disk_, unitSector(unit));
    }
}

// The stamp starts at 0 before the read fills it.
int ExportReader::readAudioRecord(uint32_t sector, uint32_t& stamp) {
    stamp = 0;
    if (fileMode_) return nox_.ReadFileRecordToStream(path_, uint64_t(sector) * kSectorBytes, audio_, stamp);
    return nox_.ReadRecordToStream(disk_, sector, audio_, stamp);
}

}  // namespace exporting
