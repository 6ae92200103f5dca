#include "export/walks/Mpeg4GroupFrames.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "display/Mpeg4FrameView.h"
#include "display/Mpeg4Group.h"
#include "export/reading/ExportReader.h"
#include "storage/Mpeg4GroupReads.h"
#include "storage/TNoxTool.h"

namespace exporting {

bool isPalMpeg4Size(int sizeCode) { return sizeCode == 6 || sizeCode == 10; }

int mpeg4StreamRate(int sizeCode) {
    if (sizeCode == 4 || sizeCode == 9) return 30;
    return isPalMpeg4Size(sizeCode) ? 25 : 0;
}

int mpeg4FrameStep(int sizeCode, int framesPerSecond) {
    if (framesPerSecond == 0) return 1;
    return std::max(1, mpeg4StreamRate(sizeCode) / framesPerSecond);
}

int64_t framesOfGroup(std::span<const uint8_t> group) {
    const std::optional<TMpeg4Block> header = TMpeg4Block::read(group);
    return header ? std::max<int64_t>(header->FrameCount, 1) : 1;
}

namespace {

constexpr size_t kSectorBytes = TNoxTool::kSectorBytes;

// Whether bytes `from` to `to` of a group record touch a whole sector of it
// that holds only zeros. No part of a group is such a sector: its frames
// never hold a run of zeros as long (they would read as a start code), nor
// its sound (whose silence is not zeros); it is a sector an imager could not
// read and filled with zeros. A record begins at a sector.
bool overZeroSector(std::span<const uint8_t> record, size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t sector = from / kSectorBytes; sector <= (to - 1) / kSectorBytes; ++sector) {
        const size_t start = sector * kSectorBytes;
        if (start + kSectorBytes > record.size()) break;
        const std::span<const uint8_t> bytes = record.subspan(start, kSectorBytes);
        if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; })) return true;
    }
    return false;
}

// The first entry of the checked group that lies over a sector of zeros;
// past its last entry when none does.
int firstEntryOverZeros(std::span<const uint8_t> record) {
    const std::optional<display::Mpeg4Group> group = display::Mpeg4Group::check(record);
    if (!group) return 0;
    for (int i = 0; i <= group->frameCount(); ++i) {
        if (overZeroSector(record, group->header().boundary(size_t(i)), group->header().boundary(size_t(i) + 1)))
            return i;
    }
    return group->frameCount() + 1;
}

}  // namespace

Mpeg4GroupFrames::Mpeg4GroupFrames(ExportReader& reader) : reader_(reader) {}

int Mpeg4GroupFrames::decode(uint32_t sector, int mode) {
    return decodeMpeg4GroupAt(reader_.nox(), context_, reader_.groupPlace(sector), mode, record_);
}

// The first decode reads the group and shows its frame 1; every later one
// decodes one frame more. The group's checked frame count (at most 32)
// bounds the loop.
bool Mpeg4GroupFrames::decodeGroup(uint32_t sector, int mode, const std::function<void(const GroupFrame&)>& onFrame) {
    const ReadWatch watch(reader_.nox());
    loss_ = PictureLoss::None;
    lostFrames_.reset();
    int32_t frameCount = 1;
    for (int32_t wanted = 0; wanted <= frameCount; ++wanted) {
        context_.setMpeg4WantedFrame(wanted);
        const int sizeCode = decode(sector, mode);
        const std::optional<QSize> size = display::mpeg4FrameSize(sizeCode);
        if (!size) {
            if (wanted == 0) loss_ = lossAt(sector, watch);
            return false;
        }
        const QImage bottomUp = display::wrapBmpStream(context_.BmpStream(), *size);
        if (bottomUp.isNull()) return false;
        const std::optional<TMpeg4Block> header = TMpeg4Block::read(context_.Mpeg4BlockHeader());
        if (!header) return false;
        frameCount = header->FrameCount;
        wanted = context_.Mpeg4WantedFrame();
        if (!frameMade(wanted)) {
            lostFrames_ = LostFrames{.first = wanted,
                                     .count = std::max(frameCount - wanted + 1, 1),
                                     .sizeCode = sizeCode,
                                     .group = context_.Mpeg4BlockHeader()};
            return false;
        }
        picture_ = bottomUp.mirrored(false, true);
        onFrame(
            {.sizeCode = sizeCode, .first = wanted == 1, .picture = picture_, .group = context_.Mpeg4BlockHeader()});
    }
    return true;
}

// The group's first decode enters it: its entries are then looked over once.
bool Mpeg4GroupFrames::frameMade(int frame) {
    if (frame == 1) firstEntryOverZeros_ = firstEntryOverZeros(context_.Mpeg4BlockHeader());
    return context_.Mpeg4FrameMade() && frame < firstEntryOverZeros_;
}

// Only a group of its own tag and a possible size that does not decode is
// no loss.
PictureLoss Mpeg4GroupFrames::lossAt(uint32_t sector, const ReadWatch& watch) {
    if (watch.refused()) return PictureLoss::Refused;
    if (watch.cutShort()) return PictureLoss::PastEnd;
    const std::optional<TMpeg4Block> header = readGroupHeader(sector);
    if (watch.refused()) return PictureLoss::Refused;
    if (!header) return PictureLoss::NotItsRecord;
    if (header->RecordSize == 0 || header->RecordSize > records::kMaxMpeg4RecordBytes)
        return PictureLoss::ImpossibleRecord;
    return PictureLoss::None;
}

std::span<const uint8_t> Mpeg4GroupFrames::groupAudio() const { return context_.exportAudio(); }

bool Mpeg4GroupFrames::audioLost() const {
    const std::span<const uint8_t> record = context_.Mpeg4BlockHeader();
    const std::optional<display::Mpeg4Group> group = display::Mpeg4Group::check(record);
    if (!group || group->header().AudioOffset == 0) return false;
    const size_t from = group->header().AudioOffset;
    return overZeroSector(record, from, from + group->header().AudioLength);
}

std::optional<TMpeg4Block> Mpeg4GroupFrames::readGroupHeader(uint32_t sector) {
    std::array<uint8_t, TNoxTool::kSectorBytes> first{};
    if (!reader_.readSectors(first, sector)) return std::nullopt;
    const std::optional<TMpeg4Block> header = TMpeg4Block::read(first);
    if (!header || std::memcmp(header->Tag, records::kMpeg4Tag, sizeof header->Tag) != 0) return std::nullopt;
    return header;
}

}  // namespace exporting
