// The marker segments: each parser starts behind the two marker bytes, reads
// the segment's length and refuses a segment that would run past the end of
// the data before it reads anything else of it.
#include <cstring>

#include "HuffTableCache.h"
#include "JpegStreamDecoder.h"

namespace pictor {

namespace {

// The identifiers are compared with memcmp over five bytes at the segment's start, so the trailing
// zero of the first two must match as well.
constexpr uint8_t kJfifIdentifier[5] = {'J', 'F', 'I', 'F', 0};
constexpr uint8_t kJfxxIdentifier[5] = {'J', 'F', 'X', 'X', 0};
constexpr uint8_t kAdobeIdentifier[5] = {'A', 'd', 'o', 'b', 'e'};

}  // namespace

// strictEnd: the skipped and application segments also refuse a length field
// that ends exactly at the end of the data.
int32_t CJpegStreamDecoder::beginSegment(int& remaining, bool strictEnd)
{
    const size_t left = size_ - position_;
    // left counts the bytes after the marker. With strictEnd a two-byte remainder is already
    // refused, so a length field must leave at least one byte behind it.
    if (strictEnd ? left <= 2 : left < 2) return kEndOfData;
    const int length = readWord();
    // The length counts its own two bytes, so a value below 2 is malformed. For example, a length
    // of 16 gives a payload of 14; if only 10 bytes follow the length word, the result is
    // kEndOfData.
    if (length < 2) return kBadSegmentLength;
    remaining = length - 2;
    if (static_cast<size_t>(remaining) > size_ - position_) return kEndOfData;
    return kOk;
}

int32_t CJpegStreamDecoder::SkipMarker()
{
    int remaining;
    if (const int32_t code = beginSegment(remaining, true); code != kOk) return code;
    // The payload is stepped over unread. Clearing marker_ once the segment is consumed is done by
    // every parser here on success.
    position_ += static_cast<size_t>(remaining);
    marker_ = 0;
    return kOk;
}

int32_t CJpegStreamDecoder::ParseApp0()
{
    int remaining;
    if (const int32_t code = beginSegment(remaining, true); code != kOk) return code;
    // 14 bytes cover the identifier (5), the two version bytes, the density units byte, two 2-byte
    // densities and the two thumbnail sizes. Any thumbnail pixels after them fall to the final
    // skip.
    if (remaining >= 14 && std::memcmp(data_ + position_, kJfifIdentifier, 5) == 0) {
        position_ += 5;
        info_.jfifPresent = 1;
        info_.jfifMajorVersion = readByte();
        info_.jfifMinorVersion = readByte();
        info_.densityUnits = readByte();
        info_.xDensity = readWord();
        info_.yDensity = readWord();
        info_.thumbnailWidth = readByte();
        info_.thumbnailHeight = readByte();
        remaining -= 14;
    }
    // This is tested at wherever position_ now stands, after any fields read above. It needs the
    // 5-byte identifier plus its one code byte.
    if (remaining >= 6 && std::memcmp(data_ + position_, kJfxxIdentifier, 5) == 0) {
        position_ += 5;
        info_.jfxxPresent = 1;
        info_.extensionCode = readByte();
        remaining -= 6;
    }
    // Whatever is left unread is skipped here, so position_ always ends at the segment's end
    // whether or not an identifier matched.
    position_ += static_cast<size_t>(remaining);
    marker_ = 0;
    return kOk;
}

int32_t CJpegStreamDecoder::ParseApp14()
{
    int remaining;
    if (const int32_t code = beginSegment(remaining, true); code != kOk) return code;
    // 12 bytes cover the 5-byte identifier, three 2-byte words and the transform byte.
    if (remaining >= 12 && std::memcmp(data_ + position_, kAdobeIdentifier, 5) == 0) {
        position_ += 5;
        info_.adobePresent = 1;
        info_.adobeVersion = readWord();
        info_.adobeFlags0 = readWord();
        info_.adobeFlags1 = readWord();
        info_.adobeTransform = readByte();
        remaining -= 12;
    }
    position_ += static_cast<size_t>(remaining);
    marker_ = 0;
    return kOk;
}

int32_t CJpegStreamDecoder::ParseComment()
{
    int remaining;
    // Without strictEnd, a comment that ends exactly at the end of the data is still accepted. The
    // text is copied byte for byte with its length, so it may hold zero bytes.
    if (const int32_t code = beginSegment(remaining); code != kOk) return code;
    info_.commentPresent = 1;
    info_.commentLength = remaining;
    info_.commentText.assign(reinterpret_cast<const char*>(data_ + position_), static_cast<size_t>(remaining));
    position_ += static_cast<size_t>(remaining);
    marker_ = 0;
    return kOk;
}

int32_t CJpegStreamDecoder::ParseDqt()
{
    int remaining;
    if (const int32_t code = beginSegment(remaining); code != kOk) return code;
    // Each table is a byte with the precision in its high nibble and the slot in its low nibble,
    // followed by 64 entries. A non-zero precision selects 2-byte entries. The 1 in the size test
    // counts that table byte, which remaining has not yet lost; an 8-bit table needs 65 bytes.
    while (remaining > 0) {
        const uint8_t tableByte = readByte();
        const int precision = tableByte >> 4;
        const int id = tableByte & 0x0F;
        if (id >= kTableSlots) return kBadQuantTable;
        const int entrySize = precision != 0 ? 2 : 1;
        if (remaining < 1 + 64 * entrySize) return kBadSegmentLength;
        // Encoders send 16-bit entries for coarse steps (above 255); cut to
        // 8 bits they would flatten the picture into a grey blur.
        uint16_t entries[64];
        for (uint16_t& entry : entries) entry = static_cast<uint16_t>(entrySize == 2 ? readWord() : readByte());
        // Any table held earlier in this slot is replaced.
        quantTables_[id] = std::make_unique<CDequantTable>();
        if (const int32_t code = quantTables_[id]->Init(tableByte, entries); code != kOk) return code;
        remaining -= 65 + 64 * precision;
    }
    // Only an exact fit of whole tables is accepted.
    if (remaining != 0) return kBadSegmentLength;
    marker_ = 0;
    return kOk;
}

int32_t CJpegStreamDecoder::ParseDht()
{
    int remaining;
    if (const int32_t code = beginSegment(remaining); code != kOk) return code;
    // A table header is the class and slot byte plus 16 code counts, which is 17 bytes. A tail of
    // 1 to 16 bytes leaves the loop and fails the length test below. The counts summed give the
    // number of values, at most 256, and those values must fit in what remains.
    while (remaining > 16) {
        const uint8_t tableByte = readByte();
        uint8_t bits[16];
        int count = 0;
        for (uint8_t& length : bits) {
            length = readByte();
            count += length;
        }
        remaining -= 17;
        const int tableClass = tableByte >> 4;
        const int id = tableByte & 0x0F;
        if (count > 256 || count > remaining || id >= kTableSlots) return kBadHuffmanTable;
        uint8_t values[256] = {};
        std::memcpy(values, data_ + position_, static_cast<size_t>(count));
        position_ += static_cast<size_t>(count);
        remaining -= count;
        // A non-zero class selects the AC slot and zero the DC slot. An empty result from
        // builtHuffTable ends the segment with kInternalFailure.
        std::shared_ptr<const CHuffDecodeTable>& slot = tableClass != 0 ? acTables_[id] : dcTables_[id];
        slot = builtHuffTable(id, tableClass, bits, values, vectorRoutinesAllowed_);
        if (!slot) return kInternalFailure;
    }
    if (remaining != 0) return kBadSegmentLength;
    marker_ = 0;
    return kOk;
}

int32_t CJpegStreamDecoder::ParseSof(bool progressive)
{
    // One picture has one frame; a second frame header would change the
    // geometry under buffers already made for the first.
    if (frameSeen_) return kBadFrame;
    int remaining;
    if (const int32_t code = beginSegment(remaining); code != kOk) return code;
    if (remaining < 6) return kBadSegmentLength;
    // Only 8-bit samples are taken.
    if (readByte() != 8) return kNotSupported;
    const int height = readWord();
    const int width = readWord();
    const int count = readByte();
    if (count > kMaxComponents) return kBadFrame;
    remaining -= 6;
    // After the 6 bytes of precision, height, width and count, each component takes 3 bytes; three
    // components therefore need exactly 9.
    if (remaining != 3 * count) return kBadSegmentLength;

    CJpegComponent parsed[kMaxComponents];
    for (int i = 0; i < count; ++i) {
        CJpegComponent& component = parsed[i];
        component.id = readByte();
        const uint8_t sampling = readByte();
        component.H = sampling >> 4;
        component.V = sampling & 0x0F;
        component.quantTableId = readByte();
        component.index = i;
        if (component.H == 0 || component.V == 0) return kBadFrame;
        if (component.quantTableId >= kTableSlots) return kBadQuantTable;
    }

    // One component must be 1x1. For three or four components, all 1x1 gives 4:4:4. With
    // components 1 and 2 at 1x1, component 0 (and component 3 when present) at 2x1 gives 4:2:2,
    // and at 2x2 gives 4:2:0. Anything else is kSamplingOther, which AllocateBuffers refuses. Any
    // other count keeps the class info_ already held.
    int samplingClass = info_.samplingClass;
    auto sampled = [&](int i, int h, int v) { return parsed[i].H == h && parsed[i].V == v; };
    if (count == 1) {
        if (!sampled(0, 1, 1)) return kBadSampling;
        samplingClass = kSampling444;
    } else if (count == 3 || count == 4) {
        const bool fourth = count == 4;
        bool all444 = true;
        for (int i = 0; i < count; ++i) all444 = all444 && sampled(i, 1, 1);
        const bool chroma11 = sampled(1, 1, 1) && sampled(2, 1, 1);
        if (all444) {
            samplingClass = kSampling444;
        } else if (chroma11 && sampled(0, 2, 1) && (!fourth || sampled(3, 2, 1))) {
            samplingClass = kSampling422;
        } else if (chroma11 && sampled(0, 2, 2) && (!fourth || sampled(3, 2, 2))) {
            samplingClass = kSampling420;
        } else {
            samplingClass = kSamplingOther;
        }
    }
    for (int i = 0; i < count; ++i) {
        // Only components 1 and 2 are scaled: by 2 across in 4:2:2 and 4:2:0, and by 2 down only
        // in 4:2:0. setUpOutput passes these scales on to RowOutput. Entries of components_ past
        // count are left as they were.
        const bool chroma = samplingClass != kSampling444 && (i == 1 || i == 2);
        parsed[i].horizontalScale = chroma ? 2 : 1;
        parsed[i].verticalScale = chroma && samplingClass == kSampling420 ? 2 : 1;
        components_[i] = parsed[i];
    }
    info_.width = width;
    info_.height = height;
    info_.componentCount = count;
    info_.samplingClass = samplingClass;
    info_.progressive = progressive ? 1 : 0;
    frameSeen_ = true;
    marker_ = 0;
    return kOk;
}

int32_t CJpegStreamDecoder::ParseDri()
{
    int remaining;
    if (const int32_t code = beginSegment(remaining); code != kOk) return code;
    if (remaining != 2) return kBadSegmentLength;
    // Each scan header sets restartsLeft_ back to this interval again.
    info_.restartInterval = readWord();
    restartsLeft_ = info_.restartInterval;
    marker_ = 0;
    return kOk;
}

int32_t CJpegStreamDecoder::ParseSos()
{
    int remaining;
    if (const int32_t code = beginSegment(remaining); code != kOk) return code;
    if (remaining < 1) return kBadSegmentLength;
    // The header length includes its own two bytes. It is 2 for the length, 1 for the count, 2 per
    // component and 3 for Ss, Se and the approximation byte, which is 6 + 2 * count; three
    // components give 12. A sequential picture must list every component in one scan.
    scanHeaderLength_ = remaining + 2;
    const int count = readByte();
    if (count < 1 || count > kMaxComponents) return kBadScan;
    if (info_.progressive == 0 && count < info_.componentCount) return kNotSupported;
    if (scanHeaderLength_ != 6 + 2 * count) return kBadSegmentLength;
    for (int j = 0; j < count; ++j) {
        const int selector = readByte();
        const uint8_t tables = readByte();
        int found = -1;
        // The selector is matched against the frame's ids, and the first match wins.
        // scanComponentIndex_ ends as the last component listed, which is the one
        // decodeProgressiveAcBand decodes.
        for (int i = 0; i < info_.componentCount && found < 0; ++i) {
            if (components_[i].id == selector) found = i;
        }
        if (found < 0) return kBadComponentId;
        const int dcId = tables >> 4;
        const int acId = tables & 0x0F;
        if (dcId >= kTableSlots || acId >= kTableSlots) return kBadHuffmanTable;
        components_[found].dcTableId = dcId;
        components_[found].acTableId = acId;
        scanComponentIndex_ = found;
        scanComponents_[j] = found;
    }
    scanComponentCount_ = count;
    Ss_ = readByte();
    Se_ = readByte();
    const uint8_t approximation = readByte();
    // DecodeProgressiveScan refuses Ah or Al above 13 and checks the range of Ss and Se there.
    Ah_ = approximation >> 4;
    Al_ = approximation & 0x0F;
    decideColour();
    // Restart counting begins afresh at each scan.
    restartsLeft_ = info_.restartInterval;
    nextRestartIndex_ = 0;
    ++scansSeen_;
    marker_ = 0;
    return kOk;
}

}  // namespace pictor
