/*
 * Builds a recorder disk image in memory, in one byte vector that `at()` grows on demand and
 * zero-fills. The constructor writes the tag sector and an empty index header. Each `add()` lays
 * its blocks from `nextFree_` on: a 2048-byte header, an optional audio part and the picture
 * records. It then leaves one zero block and calls `putSlot()` to write the entry row and move the
 * ring's head. `slots_` is shared by both steps: it sets the recording's picture key and the row's
 * slot. `save()` writes the vector to a file and leaves its zero runs as holes.
 */
#include "tests/storage/RecorderImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "tests/pictor/PictureMaker.h"

namespace storage_test {
namespace {

// Blocks are 4096 sectors of 512 bytes, which is 2 MB each.
constexpr uint32_t kSectorBytes = 512;
constexpr uint32_t kBlockSectors = 4096;
constexpr uint32_t kHeaderSectors = 4;
constexpr uint32_t kTagSector = 8192;
constexpr uint32_t kIndexSector = 8201;  // the ring of entry rows follows it
// Sector 16384 is the end of blocks 0 to 3, which hold the tag sector (8192) and the index (8201
// on), so recordings start at block 4.
constexpr uint32_t kFirstRecordingSector = 4 * kBlockSectors;
constexpr uint32_t kSlotBytes = 128;
// 512 / 128 gives 4 entry rows per index sector.
constexpr uint32_t kSlotsPerSector = kSectorBytes / kSlotBytes;
constexpr uint32_t kAudioSectors = 2;
// A record is 64 header bytes plus the JPEG, and `putPicture` throws when that sum passes this
// limit.
constexpr uint32_t kLongestPicture = 82944;
constexpr uint8_t kRateIndex = 6;  // 1320 ms in the PAL table
constexpr int kWidth = 352;
constexpr int kHeight = 288;

// Little-endian: `put32(p, 0x12345678)` writes the bytes 78 56 34 12, as two `put16` calls, low
// half first.
void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

// The recorder's packed time: year, day, month, minute, hour, a byte of its
// own (the recording type in entry rows), second.
void putTime(uint8_t* p, const RecorderMoment& t, uint8_t sixth = 0) {
    // The year takes two bytes, so 2011 (0x07DB) is written as DB 07.
    put16(p, t.year);
    p[2] = t.day;
    p[3] = t.month;
    p[4] = t.minute;
    p[5] = t.hour;
    p[6] = sixth;
    p[7] = t.second;
}

// One JPEG of a plain scene, shared by every picture: the records differ in their fields.
const std::vector<uint8_t>& sceneJpeg() {
    // A function-local static, so the scene is encoded only once, on the first call, and every
    // record reuses the same bytes.
    static const std::vector<uint8_t> jpeg = [] {
        pictor_test::EncodeOptions options;
        options.quality = 50;
        return pictor_test::encodeJpeg(pictor_test::makeScene(kWidth, kHeight, 3, 27), options);
    }();
    return jpeg;
}

}  // namespace

// `timegm` normalises an out-of-range `tm_sec` in UTC, with no daylight shift. For example,
// 09:30:59 plus 2 gives 09:31:01, and month and year ends carry over the same way.
RecorderMoment RecorderMoment::plusSeconds(int seconds) const {
    std::tm broken{};
    broken.tm_year = year - 1900;
    broken.tm_mon = month - 1;
    broken.tm_mday = day;
    broken.tm_hour = hour;
    broken.tm_min = minute;
    broken.tm_sec = second + seconds;
    const std::time_t moment = timegm(&broken);
    std::tm out{};
    gmtime_r(&moment, &out);
    return {uint16_t(out.tm_year + 1900), uint8_t(out.tm_mon + 1), uint8_t(out.tm_mday),
            uint8_t(out.tm_hour),         uint8_t(out.tm_min),     uint8_t(out.tm_sec)};
}

std::string RecorderMoment::palText() const {
    char text[32];
    // `%.2d` pads with zeros to two digits, giving "14/03/2011  09:30:00": 20 characters in a
    // 32-byte buffer.
    std::snprintf(text, sizeof text, "%.2d/%.2d/%.4d  %.2d:%.2d:%.2d", day, month, year, hour, minute, second);
    return text;
}

// Joins the blocks' pictures in block order, which is the order `add` wrote them.
std::vector<ImagePicture> ImageRecording::pictures() const {
    std::vector<ImagePicture> all;
    for (const ImageBlock& block : blocks) all.insert(all.end(), block.pictures.begin(), block.pictures.end());
    return all;
}

RecorderImage::RecorderImage() : nextFree_(kFirstRecordingSector) {
    // Nine bytes, so the eight characters go in with their terminating zero, and the image grows
    // to reach the tag sector.
    std::memcpy(at(kTagSector, 9), "ZUMRA2.1", 9);
    // Only grows the image to cover the whole index sector; a zero head at +4 and a zero tail at
    // +8 mean no rows.
    at(kIndexSector, kSectorBytes);  // head and tail 0: an empty ring
}

// New bytes are zeros. A pointer this returns stays valid only until a later call grows the
// vector, so each caller finishes with one pointer before it asks for the next.
uint8_t* RecorderImage::at(uint32_t sector, size_t bytes) {
    const size_t end = size_t(sector) * kSectorBytes + bytes;
    if (bytes_.size() < end) bytes_.resize(end);
    return bytes_.data() + size_t(sector) * kSectorBytes;
}

// The recorder's 64 bytes lie inside an APP0 segment, so that the record is
// one JPEG stream: FF D8, the segment, and the encoder's stream behind it,
// whose own FF D8 the segment's last two bytes cover.
uint32_t RecorderImage::putPicture(uint32_t sector, const RecorderMoment& time, uint32_t key) {
    const std::vector<uint8_t>& jpeg = sceneJpeg();
    const uint32_t length = uint32_t(64 + jpeg.size());
    if (length > kLongestPicture) throw std::length_error("test picture too long for a record");
    uint8_t* record = at(sector, length);
    // After the SOI comes the APP0 marker, and its length 0x3E (62) counts its own two bytes. It
    // therefore covers bytes 4 to 65, which end with the encoder's FF D8 at 64 and 65.
    const uint8_t start[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x3E};
    std::memcpy(record, start, sizeof start);
    put32(record + 8, length);
    putTime(record + 12, time);
    put32(record + 24, key);
    record[31] = kRateIndex;
    record[34] = 0x01;  // frame halves: the size rules of 240 and 288 lines
    put16(record + 36, kWidth);
    put16(record + 38, kHeight);
    std::memcpy(record + 64, jpeg.data(), jpeg.size());
    // Sectors used, rounded up: a 10000-byte record takes (10000 + 511) / 512 = 20 sectors.
    return (length + kSectorBytes - 1) / kSectorBytes;
}

ImageRecording RecorderImage::add(const RecordingPlan& plan) {
    ImageRecording recording;
    recording.firstSector = nextFree_;
    // Keys start at 1 for the first recording, and every picture of this recording carries the
    // same key.
    const uint32_t key = slots_ + 1;
    RecorderMoment time = plan.start;
    uint32_t blockSector = recording.firstSector;
    for (const int pictures : plan.picturesPerBlock) {
        ImageBlock block{.sector = blockSector, .audioSector = std::nullopt, .pictures = {}};
        // The header takes 2048 bytes, which is `kHeaderSectors` sectors, so the block's first
        // item begins at sector offset 4.
        uint8_t header[2048] = {};
        header[3] = 'S';
        uint32_t offset = kHeaderSectors;
        uint32_t items = 0;
        if (plan.audio) {
            // The audio part is one sector holding the count of its sound sectors at +8, followed
            // by 2 sectors of 0x7F. It fills offsets 4 to 6, so the pictures start at offset 7.
            uint8_t* part = at(blockSector + offset, (1 + kAudioSectors) * kSectorBytes);
            put32(part + 8, kAudioSectors);
            std::fill(part + kSectorBytes, part + (1 + kAudioSectors) * kSectorBytes, uint8_t(0x7F));
            block.audioSector = blockSector + offset;
            header[24] = 1;
            // Item offsets go in 6-byte entries from byte 34, so the audio is item 0 at 34 and the
            // first picture goes at 40.
            put16(header + 34, offset);
            ++items;
            offset += 1 + kAudioSectors;
            put16(header + 26, offset);
        }
        putTime(header + 4, time);
        for (int k = 0; k < pictures; ++k) {
            if (k > 0) time = time.plusSeconds(plan.secondsApart);
            put16(header + 34 + 6 * items, offset);
            ++items;
            block.pictures.push_back({.sector = blockSector + offset, .time = time});
            offset += putPicture(blockSector + offset, time, key);
            // An offset that reaches 4096 would pass into the next block, so the build stops
            // there.
            if (offset >= kBlockSectors) throw std::length_error("too many test pictures for a block");
        }
        // The end time is the last picture's time; with zero pictures it is the start time.
        putTime(header + 12, time);
        put32(header + 20, items);
        // The header is copied in last, because the item count and the end time are known only
        // after the loop.
        std::memcpy(at(blockSector, sizeof header), header, sizeof header);
        // Overwritten for each block, so it ends as the sector after the last block's last
        // picture.
        recording.lastSector = blockSector + offset;
        recording.blocks.push_back(block);
        blockSector += kBlockSectors;
        time = time.plusSeconds(plan.secondsApart);
    }
    // A free block between two recordings.
    nextFree_ = blockSector + kBlockSectors;
    // Grows the image through the whole block at `nextFree_`, so the image always ends with a zero
    // block after the last recording.
    at(nextFree_, kBlockSectors * kSectorBytes);
    // Comes after the layout, because the row needs the first and last sectors and the last
    // picture's time.
    putSlot(recording, plan);
    return recording;
}

// The row of slot 5 lies in sector 8201 + 1 + 5/4 = 8203, at byte (5 % 4) × 128 = 128. The row
// takes the last picture's time, so a plan needs at least one picture.
void RecorderImage::putSlot(const ImageRecording& recording, const RecordingPlan& plan) {
    const uint32_t slot = slots_++;
    uint8_t* row = at(kIndexSector + 1 + slot / kSlotsPerSector, kSectorBytes) + (slot % kSlotsPerSector) * kSlotBytes;
    putTime(row, plan.start, 0);  // the type byte 0: a manual recording
    putTime(row + 8, recording.pictures().back().time);
    put32(row + 16, recording.firstSector);
    put32(row + 20, recording.lastSector);
    uint8_t* index = at(kIndexSector, kSectorBytes);
    // The head becomes the number of rows written. The tail stays at slot 0 because slots only
    // ever grow here, so the ring never wraps.
    put32(index + 4, slots_);  // head: the next slot
    put32(index + 8, 0);       // tail: the oldest
}

bool RecorderImage::save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Runs of 4096 × 512 / 8 = 262144 bytes (256 KiB).
    constexpr size_t kRun = kBlockSectors * kSectorBytes / 8;
    for (size_t from = 0; from < bytes_.size(); from += kRun) {
        const size_t n = std::min(kRun, bytes_.size() - from);
        const auto first = bytes_.begin() + std::ptrdiff_t(from);
        if (std::all_of(first, first + std::ptrdiff_t(n), [](uint8_t b) { return b == 0; }) &&
            from + n < bytes_.size()) {
            out.seekp(std::streamoff(from + n));
            continue;
        }
        // The previous run may have been skipped, so the position is set explicitly before every
        // write.
        out.seekp(std::streamoff(from));
        out.write(reinterpret_cast<const char*>(bytes_.data() + from), std::streamsize(n));
    }
    return bool(out);
}

}  // namespace storage_test
