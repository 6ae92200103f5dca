// The marker loop shared by the header and decode passes, the marker search,
// restarts, the colour decision and the MCU geometry.
#include "JpegStreamDecoder.h"

#include <cstring>

namespace pictor {

namespace {

constexpr int kMarkerSof0 = 0xC0;
constexpr int kMarkerSof1 = 0xC1;
constexpr int kMarkerSof2 = 0xC2;
constexpr int kMarkerDht = 0xC4;
constexpr int kMarkerRst0 = 0xD0;
constexpr int kMarkerRst7 = 0xD7;
constexpr int kMarkerSoi = 0xD8;
constexpr int kMarkerEoi = 0xD9;
constexpr int kMarkerSos = 0xDA;
constexpr int kMarkerDqt = 0xDB;
constexpr int kMarkerDri = 0xDD;
constexpr int kMarkerApp0 = 0xE0;
constexpr int kMarkerApp14 = 0xEE;
constexpr int kMarkerCom = 0xFE;

// Frame markers of the coding processes we do not decode (lossless,
// hierarchical, arithmetic).
bool isUnsupportedFrame(int marker)
{
    switch (marker) {
    case 0xC3: case 0xC5: case 0xC6: case 0xC7: case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
        return true;
    default:
        return false;
    }
}

}  // namespace

CJpegStreamDecoder::CJpegStreamDecoder() = default;
CJpegStreamDecoder::~CJpegStreamDecoder() = default;

int32_t CJpegStreamDecoder::SetSource(const uint8_t* data, size_t size)
{
    data_ = data;
    size_ = data != nullptr ? size : 0;
    position_ = 0;
    return kOk;
}

int32_t CJpegStreamDecoder::ReadHeader(int& width, int& height, int& components, int& colour, int& samplingClass)
{
    const int32_t code = ParseStream(Mode::header);
    if (code != kOk) return code;
    computeGeometry();
    width = info_.width;
    height = info_.height;
    components = info_.componentCount;
    colour = info_.colour;
    samplingClass = info_.samplingClass;
    return kOk;
}

int32_t CJpegStreamDecoder::ReadData()
{
    int32_t code = ParseStream(Mode::decode);
    // A progressive picture is produced once, from every scan that was
    // decoded, also when its data ended before the last scan. Short of the
    // last bit of its DC and of every component's AC, it is incomplete.
    if (info_.progressive != 0 && scansSinceProduction_) {
        if (dcDone_ == 0 || acDoneCount_ != info_.componentCount) damaged_ = true;
        const int32_t produced = InverseDctPicture();
        if (code == kOk) code = produced;
    }
    if (code != kOk) damaged_ = true;
    return code;
}

int32_t CJpegStreamDecoder::SetDestination(uint8_t* buffer, size_t bufferBytes, int width, int stride, int height,
                                           int channels, int colour)
{
    if (width < 0 || height < 0 || stride < 0 || channels < 1 || channels > 4) return kNotSupported;
    const uint64_t rowBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(channels);
    if (rowBytes > static_cast<uint64_t>(stride)) return kNotSupported;
    if (width > 0 && height > 0) {
        const uint64_t needed = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height - 1) + rowBytes;
        if (buffer == nullptr || needed > bufferBytes) return kNotSupported;
    }
    destination_ = buffer;
    rowSink_ = nullptr;
    destinationWidth_ = width;
    destinationStride_ = stride;
    destinationHeight_ = height;
    destinationChannels_ = channels;
    destinationColour_ = colour;
    return kOk;
}

int32_t CJpegStreamDecoder::SetRowSink(RowSink* sink, int width, int height, int channels, int colour)
{
    if (sink == nullptr || width <= 0 || height <= 0 || channels < 1 || channels > 4) return kNotSupported;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    sinkRow_.reset(new uint8_t[rowBytes]);
    const int32_t code = SetDestination(sinkRow_.get(), rowBytes, width, static_cast<int>(rowBytes), 1, channels,
                                        colour);
    if (code != kOk) return code;
    // Every row is made in the same place.
    destinationStride_ = 0;
    destinationHeight_ = height;
    rowSink_ = sink;
    return kOk;
}

bool CJpegStreamDecoder::conversionAvailable() const
{
    const ColourConversion conversion = ConvertRowColour(info_.colour, destinationColour_, info_.componentCount);
    return conversion.routine != nullptr && conversion.channels == destinationChannels_;
}

int32_t CJpegStreamDecoder::ParseStream(Mode mode)
{
    marker_ = 0;
    // Every turn consumes at least the bytes of one marker, so the loop ends
    // with the data at the latest.
    for (;;) {
        if (marker_ == 0) {
            const int32_t found = FindMarker();
            if (found != kOk) return found;
        }
        int32_t code = kOk;
        const int marker = marker_;
        if (marker == kMarkerSof0 || marker == kMarkerSof1) {
            code = ParseSof(false);
        } else if (marker == kMarkerSof2) {
            code = ParseSof(true);
        } else if (isUnsupportedFrame(marker)) {
            return kNotSupported;
        } else if (marker == kMarkerDht) {
            code = ParseDht();
        } else if (marker == kMarkerDqt) {
            code = ParseDqt();
        } else if (marker == kMarkerDri) {
            code = ParseDri();
        } else if (marker == kMarkerSos) {
            code = ParseSos();
            if (code == kOk && mode == Mode::header) {
                // Leave the position on this SOS marker: the decode pass
                // starts by parsing the same scan header again.
                position_ -= static_cast<size_t>(scanHeaderLength_) + 2;
                return kOk;
            }
            if (code == kOk) code = runScan();
        } else if (marker >= kMarkerRst0 && marker <= kMarkerRst7) {
            code = ProcessRestart();
        } else if (marker == kMarkerSoi) {
            marker_ = 0;
        } else if (marker == kMarkerEoi) {
            marker_ = 0;
            return kOk;
        } else if (marker == kMarkerApp0) {
            code = ParseApp0();
        } else if (marker == kMarkerApp14) {
            code = ParseApp14();
        } else if (marker == kMarkerCom) {
            code = ParseComment();
        } else {
            code = SkipMarker();
        }
        if (code != kOk) return code;
    }
}

int32_t CJpegStreamDecoder::FindMarker()
{
    // Bytes that belong to no segment are passed over: recorder picture
    // records carry their own fields between SOI and the first segment.
    for (;;) {
        if (position_ >= size_) return kEndOfData;
        const void* found = std::memchr(data_ + position_, 0xFF, size_ - position_);
        if (found == nullptr) {
            position_ = size_;
            return kEndOfData;
        }
        position_ = static_cast<size_t>(static_cast<const uint8_t*>(found) - data_) + 1;
        uint8_t code;
        do {
            if (position_ >= size_) return kEndOfData;
            code = readByte();
        } while (code == 0xFF);
        if (code != 0x00) {
            marker_ = code;
            return kOk;
        }
    }
}

int32_t CJpegStreamDecoder::ProcessRestart()
{
    if (marker_ == 0 && FindMarker() != kOk) return kInternalFailure;
    // The marker is taken whatever its index: a wrong index means data was
    // lost, and resuming here is the best that can be done.
    if (marker_ != kMarkerRst0 + nextRestartIndex_) damaged_ = true;
    marker_ = 0;
    nextRestartIndex_ = (nextRestartIndex_ + 1) % 8;
    return kOk;
}

int32_t CJpegStreamDecoder::ResetScanState()
{
    endEntropyData();
    for (CJpegComponent& component : components_) component.dcPredictor = 0;
    progressiveState_ = {};
    // Behind the data's end no restart marker comes and nothing resumes:
    // the rest of the scan is not decoded from zero bits.
    dataEnded_ = ProcessRestart() != kOk;
    reader_.start(data_, size_, position_);
    restartsLeft_ = info_.restartInterval;
    return kOk;
}

void CJpegStreamDecoder::decideColour()
{
    const int count = info_.componentCount;
    const int byCount = count == 1 ? kColourGrey : count == 3 ? kColourYCbCr : kColourUndetermined;
    int colour = byCount;
    if (info_.adobePresent != 0) {
        switch (info_.adobeTransform) {
        case 0:
            colour = count == 1 ? kColourGrey : count == 3 ? kColourRgb : count == 4 ? kColourCmyk : kColourUndetermined;
            break;
        case 1:
            colour = kColourYCbCr;
            break;
        case 2:
            colour = kColourYcck;
            break;
        default:
            colour = kColourUndetermined;
            break;
        }
    }
    // One component can only be grey, whatever an Adobe segment claims.
    if (count == 1) colour = kColourGrey;
    info_.colour = colour;
}

void CJpegStreamDecoder::computeGeometry()
{
    StreamInfo& g = info_;
    g.mcuWidth = g.samplingClass != kSampling444 ? 16 : 8;
    g.mcuHeight = g.samplingClass == kSampling420 ? 16 : 8;
    g.mcusPerRow = (g.width + g.mcuWidth - 1) / g.mcuWidth;
    g.mcuRows = (g.height + g.mcuHeight - 1) / g.mcuHeight;
    g.extraColumns = g.mcusPerRow * g.mcuWidth - g.width;
    g.extraRows = g.mcuRows * g.mcuHeight - g.height;
    g.alignedWidth = g.mcusPerRow * g.mcuWidth;
    g.rowsHeight = g.progressive != 0 ? g.mcuRows * g.mcuHeight : g.mcuHeight;
}

}  // namespace pictor
