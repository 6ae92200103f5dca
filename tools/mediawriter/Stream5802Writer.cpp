/*
 * Writes 5802-family stream recordings into a SparseImage as a chain of one-sector headers, each
 * followed by an optional audio part and the pictures it lists. addRecording builds each header in
 * memory, draws its pictures from one PictureSource per channel, and writes the body to the image
 * at once. The header itself is held back as pending until the sector of the next header is known,
 * and link then writes the pending header with that sector at byte 168. next_ carries the chain's
 * position across recordings and skipSectors. finish writes the last pending header with 0 as its
 * next sector, so it must follow the last addRecording.
 */
#include "tools/mediawriter/Stream5802Writer.h"

#include <algorithm>
#include <stdexcept>

#include "storage/records/BlockHeader5802.h"
#include "tools/mediawriter/MuLaw.h"
#include "tools/mediawriter/PictureSource.h"
#include "tools/mediawriter/RecTimeMath.h"

namespace mediawriter {
namespace {

constexpr uint32_t kAudioRate = 8000;
constexpr double kToneHz = 440.0;

// Converts between the two time layouts, whose fields come in different orders. A TRecTime2000
// year counts from 2000, so 6 becomes 2006. The type byte is left 0.
TRecTime toRecTime(const TRecTime2000& t) {
    return {static_cast<uint16_t>(2000 + t.Year), t.Day, t.Month, t.Minute, t.Hour, 0, t.Second};
}

TRecTime2000 toRecTime2000(const TRecTime& t) {
    return {static_cast<uint8_t>(t.Year - 2000), t.Month, t.Day, 0, t.Hour, t.Minute, t.Second, 0};
}

// Returns the first alarm whose range of header indices covers this header, so an earlier alarm
// wins where ranges overlap. An alarm with headers 0 covers no header.
const Alarm5802* alarmAt(const StreamRecording5802& recording, uint32_t header) {
    for (const Alarm5802& alarm : recording.alarms)
        if (header >= alarm.firstHeader && header < alarm.firstHeader + alarm.headers) return &alarm;
    return nullptr;
}

// The audio part: a header sector counting the data sectors, then a second of tone.
std::vector<uint8_t> audioPart(uint64_t firstSample) {
    // One second of tone is 8000 samples, so ceil(8000 / 512) = 16 data sectors and a 17-sector
    // part. Its tail is zero-padded.
    const auto samples = muLawTone(firstSample, kAudioRate, kAudioRate, kToneHz);
    const uint32_t dataSectors = static_cast<uint32_t>((samples.size() + kSectorBytes - 1) / kSectorBytes);
    std::vector<uint8_t> part(size_t(1 + dataSectors) * kSectorBytes, 0);
    records::putLe32(part.data() + 8, dataSectors);
    std::copy(samples.begin(), samples.end(), part.begin() + kSectorBytes);
    return part;
}

// One source per channel: the moving picture of the channel, carrying its title.
std::vector<PictureSource> channelSources(const StreamRecording5802& recording) {
    std::vector<PictureSource> sources;
    // Without pictures no sources are made; perHeader is then 0, so addRecording never indexes
    // them.
    if (!recording.pictures) return sources;
    for (uint8_t channel = 1; channel <= recording.channels; ++channel) {
        Recording pictures;
        pictures.start = toRecTime(recording.start);
        // Setting fps to framesPerHeader makes one header hold one second of each channel's
        // frames.
        pictures.pictures = recording.headers * recording.framesPerHeader;
        pictures.width = recording.width;
        pictures.height = recording.height;
        pictures.fps = recording.framesPerHeader;
        pictures.channel = channel;
        const std::string& title = recording.titles[size_t(channel - 1)];
        pictures.channelTitle = title.empty() ? "CAMERA " + std::to_string(channel) : title;
        sources.emplace_back(pictures);
    }
    return sources;
}

}  // namespace

Stream5802Writer::Stream5802Writer(SparseImage& image, uint32_t firstSector)
    : image_(image), first_(firstSector), next_(firstSector) {}

void Stream5802Writer::writePendingHeader(uint32_t nextSector) {
    // No header is pending before the first link, so that call only stores its header.
    if (pendingHeader_.empty()) return;
    records::putLe32(pendingHeader_.data() + 168, nextSector);
    image_.writeSectors(pendingSector_, pendingHeader_);
}

void Stream5802Writer::link(uint32_t headerSector, const std::vector<uint8_t>& header) {
    writePendingHeader(headerSector);
    pendingSector_ = headerSector;
    pendingHeader_ = header;
}

WrittenStream5802 Stream5802Writer::addRecording(const StreamRecording5802& recording) {
    // Slot 0 of Items holds the audio item and pictures take slots 1 + k, so the check keeps
    // pictures within slots 1 to 31.
    const uint32_t perHeader = recording.pictures ? uint32_t(recording.channels) * recording.framesPerHeader : 0;
    if (recording.pictures && (recording.channels == 0 || recording.channels > 16 || perHeader == 0 || perHeader > 31))
        throw std::invalid_argument("a stream header lists 1 to 31 pictures of channels 1 to 16");
    const std::vector<PictureSource> sources = channelSources(recording);
    const TRecTime start = toRecTime(recording.start);

    WrittenStream5802 written;
    for (uint32_t h = 0; h < recording.headers; ++h) {
        const uint32_t sector = next_;
        TBlockHeader5802 header{};
        header.Marker = records::kStreamHeaderMarker;
        header.PositionNumber = recording.firstPosition + h;
        // Header at sector 64 with distance 2 gives base sector 62. A negative distance puts the
        // base after the header.
        header.BaseSector = static_cast<uint32_t>(int64_t(sector) - recording.baseSectorsBeforeHeader);
        // Header h carries start + h seconds, and addSeconds carries the time over minutes, days
        // and months.
        const TRecTime2000 time = toRecTime2000(addSeconds(start, h));
        header.Hour = time.Hour;
        header.Minute = time.Minute;
        header.Second = time.Second;
        header.Year = time.Year;
        header.Month = time.Month;
        header.Day = time.Day;
        if (const Alarm5802* alarm = alarmAt(recording, h)) {
            header.AlarmEvent = alarm->event;
            header.AlarmChannel = alarm->channel;
        }

        std::vector<uint8_t> body;
        if (recording.audio) {
            // The audio part begins in the sector right after the header, so its offset from the
            // base is 1 plus the distance.
            header.Items[0] = {records::kStreamAudioItem, 0x10,
                               static_cast<int16_t>(1 + recording.baseSectorsBeforeHeader)};
            // Starting at h * 8000 samples keeps the tone continuous from header to header.
            body = audioPart(uint64_t(h) * kAudioRate);
        }
        WrittenHeader5802 account{sector, header.PositionNumber, time, {}};
        for (uint32_t k = 0; k < perHeader; ++k) {
            // Each header holds framesPerHeader frames of every channel, the channels in turn.
            const SourcePicture picture =
                sources[k % recording.channels].make(h * recording.framesPerHeader + k / recording.channels);
            // Counted from the header's sector. With audio the body already holds 16 data sectors
            // plus the audio header sector, so the first picture lies at 18, and the item stores
            // 18 + 2 = 20 from the base.
            const uint32_t offset = 1 + static_cast<uint32_t>(body.size() / kSectorBytes);
            // The item keeps the channel less one.
            const uint8_t channel = static_cast<uint8_t>(k % recording.channels);
            const int64_t fromBase = int64_t(offset) + recording.baseSectorsBeforeHeader;
            header.Items[1 + k] = {records::kStreamPictureItem, channel, static_cast<int16_t>(fromBase)};
            account.pictureSectors.push_back(sector + offset);
            body.insert(body.end(), picture.record.begin(), picture.record.end());
            // Pads each picture to a whole sector, so the next record starts on a sector boundary.
            body.resize((body.size() + kSectorBytes - 1) / kSectorBytes * kSectorBytes, 0);
        }
        std::vector<uint8_t> bytes(kSectorBytes, 0);
        header.write(bytes.data());
        // Stores this header as pending and writes the previous one, which now points here.
        link(sector, bytes);
        // Only the header waits for linking; the body goes to the image at once.
        if (!body.empty()) image_.writeSectors(sector + 1, body);
        const uint32_t gap = h < recording.sectorsAfterHeader.size() ? recording.sectorsAfterHeader[h] : 0;
        // The next header follows the body plus this header's gap; headers past the
        // sectorsAfterHeader list get no gap.
        next_ = sector + 1 + static_cast<uint32_t>(body.size() / kSectorBytes) + gap;
        written.headers.push_back(std::move(account));
    }
    return written;
}

void Stream5802Writer::finish() {
    // Clearing the pending header makes a second finish write nothing.
    writePendingHeader(0);
    pendingHeader_.clear();
}

}  // namespace mediawriter
