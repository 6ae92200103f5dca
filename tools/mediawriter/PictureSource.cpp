/*
 * Turns a Recording into picture records on demand. The constructor fixes the channel order and
 * the recording key once. make maps an index to a frame and a channel, picks the pixels (caller's,
 * multiplexed, quad or moving), encodes them, adds GPS fields when there is a track, and wraps
 * everything with the record builder. Recordings that carry ready MPEG-4 group records skip all of
 * this and return those records with their stored times.
 */
#include "tools/mediawriter/PictureSource.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

#include "storage/records/PictureRecord.h"
#include "tools/mediawriter/JpegEncoder.h"
#include "tools/mediawriter/MultiplexedPicture.h"
#include "tools/mediawriter/PictureRecordBuilder.h"
#include "tools/mediawriter/RecTimeMath.h"
#include "tools/mediawriter/SparseImage.h"
#include "tools/mediawriter/SyntheticPicture.h"

namespace mediawriter {
namespace {

// Picture intervals in milliseconds by rate index, as the players use them.
constexpr int kNtscFieldIntervals[11] = {16, 33, 50, 83, 183, 416, 816, 1416, 4016, 6016, 8016};
constexpr int kPalFieldIntervals[11] = {20, 40, 80, 100, 180, 340, 660, 1140, 4020, 6020, 8020};
constexpr int kNtscFrameIntervals[11] = {33, 66, 100, 166, 366, 833, 1633, 2833, 8033, 12033, 16033};
constexpr int kPalFrameIntervals[11] = {40, 80, 120, 200, 360, 680, 1320, 2280, 8040, 12040, 16040};

constexpr uint8_t kQuadFormat = 1;
constexpr uint8_t kFourPictureFormat = 3;

// PAL sizes are multiples of 288 or 272 lines; 448 lines or more count as frame pictures, fewer as
// field pictures.
bool isPalHeight(uint16_t height) { return height % 288 == 0 || height % 272 == 0; }
bool isFrameHeight(uint16_t height) { return height >= 448; }

constexpr int64_t kFractionsPerMinute = 10000;
constexpr int64_t kFractionsPerDegree = 60 * kFractionsPerMinute;

struct Angle {
    uint16_t degrees;
    uint16_t minutes;
    uint16_t fraction;
};

// Works in ten-thousandths of a minute and stops at zero, leaving the hemisphere flags as they
// are. Example: 51 deg 59.9990' plus 20 gives 31200010, that is 52 deg 0.0010'.
Angle movedBy(uint16_t degrees, uint16_t minutes, uint16_t fraction, int64_t fractions) {
    const int64_t total =
        std::max<int64_t>(0, degrees * kFractionsPerDegree + minutes * kFractionsPerMinute + fraction + fractions);
    return {static_cast<uint16_t>(total / kFractionsPerDegree),
            static_cast<uint16_t>(total % kFractionsPerDegree / kFractionsPerMinute),
            static_cast<uint16_t>(total % kFractionsPerMinute)};
}

uint8_t signalsOf(const GpsTrack& track, uint32_t second) {
    // The per-second signal list repeats when the journey outlasts it; an empty list means no
    // signals.
    return track.signalsBySecond.empty() ? 0 : track.signalsBySecond[second % track.signalsBySecond.size()];
}

// The fix of one second of the journey; a record's brake and indicator
// signals follow the picture's signal byte.
GpsFix fixAt(const GpsTrack& track, const TRecTime& time, uint32_t second) {
    GpsFix fix = track.start;
    fix.time = time;
    const Angle latitude = movedBy(fix.latitudeDegrees, fix.latitudeMinutes, fix.latitudeFraction,
                                   int64_t(track.latitudeStepPerSecond) * second);
    fix.latitudeDegrees = latitude.degrees;
    fix.latitudeMinutes = latitude.minutes;
    fix.latitudeFraction = latitude.fraction;
    const Angle longitude = movedBy(fix.longitudeDegrees, fix.longitudeMinutes, fix.longitudeFraction,
                                    int64_t(track.longitudeStepPerSecond) * second);
    fix.longitudeDegrees = longitude.degrees;
    fix.longitudeMinutes = longitude.minutes;
    fix.longitudeFraction = longitude.fraction;
    const uint8_t signals = signalsOf(track, second);
    // Signal bit 0 sets the brake bit, bits 1 or 3 the right indicator and bits 1 or 2 the left
    // indicator; all are OR-ed onto whatever the start fix holds.
    if (signals & 1) fix.signals50 |= 0x10;
    if (signals & (2 | 8)) fix.signals50 |= 0x80;
    if (signals & (2 | 4)) fix.signals51 |= 0x01;
    return fix;
}

std::vector<uint8_t> gpsSegmentOf(const GpsTrack& track, const GpsFix& fix) {
    switch (track.kind) {
        case GpsPayloadKind::Binary:
            return jhSegment(binaryPayload(fix));
        case GpsPayloadKind::Sentence:
            return jhSegment(sentencePayload(rmcSentence(fix)));
        case GpsPayloadKind::Record:
            return jhSegment(recordPayload(fix));
    }
    return {};
}

std::vector<uint8_t> pixelsOf(const Recording& r, uint32_t frame, uint8_t channel) {
    // Caller-supplied pixels win only for plain recordings; a multiplexer type comes before the
    // quad format.
    if (r.pixels && r.muxType == 0 && r.recordFormat != kQuadFormat) return r.pixels(frame);
    if (r.muxType != 0) return multiplexedPicture(r.width, r.height, r.muxType, muxCameraOf(r, frame));
    if (r.recordFormat == kQuadFormat) return quadPicture(r.width, r.height, frame);
    return movingPicture(r.width, r.height, frame, channel);
}

// A four-picture record holds cameras 1 to 4, each a quarter of the recorded size.
std::vector<uint8_t> fourPictureRecord(const PictureFields& fields, uint32_t frame, int quality) {
    // Example: a 720 x 576 recording gives four 352 x 288 pictures; camera numbers 1 to 4 go in as
    // the moving picture's channel.
    const int width = fields.width / 2 - 8;
    const int height = fields.height / 2;
    std::array<std::vector<uint8_t>, 4> jpegs;
    for (uint8_t camera = 1; camera <= 4; ++camera) {
        jpegs[camera - 1] = encodeJpeg(movingPicture(width, height, frame, camera), width, height, quality);
    }
    return buildFourPictureRecord(fields, jpegs);
}

std::vector<uint8_t> recordedChannels(const Recording& r) {
    std::vector<uint8_t> channels;
    // Mask bits 0 to 7 stand for channels 1 to 8, lowest first; with no bit set, the recording's
    // single channel is used.
    for (uint8_t c = 0; c < 8; ++c)
        if (r.channelMask & (1u << c)) channels.push_back(static_cast<uint8_t>(c + 1));
    if (channels.empty()) channels.push_back(r.channel);
    return channels;
}

}  // namespace

uint32_t SourcePicture::sectors() const {
    // Rounds up to whole sectors.
    return static_cast<uint32_t>((record.size() + kSectorBytes - 1) / kSectorBytes);
}

uint32_t defaultRecordingKey(const Recording& recording) {
    return static_cast<uint32_t>(secondsSince2000(recording.start)) ^ 0x5A5A0000u;
}

int muxCameraOf(const Recording& recording, uint32_t index) {
    const int cameras = muxCameraCountOf(recording.muxType);
    // Cameras take turns by index, so for a nine-camera type index 10 shows camera 1; an unknown
    // type always gives camera 0.
    return cameras == 0 ? 0 : int(index % uint32_t(cameras));
}

uint8_t pictureRateIndexFor(uint32_t fps, uint16_t height) {
    const int* table = isFrameHeight(height) ? (isPalHeight(height) ? kPalFrameIntervals : kNtscFrameIntervals)
                                             : (isPalHeight(height) ? kPalFieldIntervals : kNtscFieldIntervals);
    // Integer milliseconds per picture, with a rate of 0 taken as 1. Example: 25 per second at 288
    // lines gives 40, exactly PAL field index 1. On a tie the lower index stays, since only a
    // strictly closer entry replaces it.
    const int interval = 1000 / static_cast<int>(fps == 0 ? 1 : fps);
    uint8_t best = 0;
    for (uint8_t i = 1; i < 11; ++i)
        if (std::abs(table[i] - interval) < std::abs(table[best] - interval)) best = i;
    return best;
}

PictureSource::PictureSource(const Recording& recording)
    : recording_(recording), channels_(recordedChannels(recording)) {
    // Checked here because timeOf and make divide by fps.
    if (recording_.fps == 0) throw std::invalid_argument("a recording needs a picture rate");
    // The time's Type byte is the recording type less one; groupTime copies it into every group
    // time.
    recording_.start.Type = static_cast<uint8_t>(static_cast<uint8_t>(recording_.type) - 1);
    key_ = recording_.recordingKey != 0 ? recording_.recordingKey : defaultRecordingKey(recording_);
}

TRecTime PictureSource::groupTime(uint32_t index) const {
    const std::vector<uint8_t>& record = recording_.mpeg4Groups.at(index);
    constexpr size_t kGroupTimeOffset = 12;
    // The time sits at byte 12 of each group record; its Type byte is replaced by the recording's.
    if (record.size() < kGroupTimeOffset + TRecTime::kBytes) throw std::invalid_argument("a group record too short");
    TRecTime time = *TRecTime::read(std::span<const uint8_t>(record).subspan(kGroupTimeOffset));
    time.Type = recording_.start.Type;
    return time;
}

SourcePicture PictureSource::group(uint32_t index) const {
    SourcePicture picture;
    picture.record = recording_.mpeg4Groups.at(index);
    picture.channel = recording_.channel;
    picture.time = groupTime(index);
    // Offsets count whole seconds from group 0, so they are multiples of 1000.
    picture.timeMs = static_cast<int32_t>((secondsSince2000(picture.time) - secondsSince2000(groupTime(0))) * 1000);
    return picture;
}

TRecTime PictureSource::timeOf(uint32_t index) const {
    if (!recording_.mpeg4Groups.empty()) return groupTime(index);
    const uint32_t frame = index / static_cast<uint32_t>(channels_.size());
    // Pictures of one frame share a time, and times move in whole seconds: at 25 per second with
    // two channels, index 120 is frame 60, 2 seconds after the start.
    return addSeconds(recording_.start, frame / recording_.fps);
}

SourcePicture PictureSource::make(uint32_t index) const {
    if (!recording_.mpeg4Groups.empty()) return group(index);
    SourcePicture picture;
    const uint32_t frame = index / static_cast<uint32_t>(channels_.size());
    picture.channel = channels_[index % channels_.size()];
    picture.time = timeOf(index);
    // timeMs keeps the millisecond offset that the whole-second record time loses.
    picture.timeMs = static_cast<int32_t>(uint64_t(frame) * 1000 / recording_.fps);

    PictureFields fields;
    fields.time = picture.time;
    fields.recordingKey = key_;
    fields.pictureRateIndex = pictureRateIndexFor(recording_.fps, recording_.height);
    fields.flags = isFrameHeight(recording_.height) ? 0 : records::kFieldPictureFlag;
    fields.width = recording_.width;
    fields.height = recording_.height;
    fields.audioRateCode = recording_.audioRateCode;
    fields.audioChannelCode = 1;
    fields.channelTitle = recording_.channelTitle;
    // The GPS second uses the same whole-second division as the time, so the fix, the signal byte
    // and the record time agree.
    if (recording_.gps) {
        const uint32_t second = frame / recording_.fps;
        fields.vehicleSignals = signalsOf(*recording_.gps, second);
        fields.gpsSegment = gpsSegmentOf(*recording_.gps, fixAt(*recording_.gps, picture.time, second));
    }

    const bool fourPictures = recording_.recordFormat == kFourPictureFormat;
    // Four-picture records draw their own quarter-size pictures, so no full-size pixels are made
    // for them.
    const auto pixels = fourPictures ? std::vector<uint8_t>{} : pixelsOf(recording_, frame, picture.channel);
    // A busy full-size picture may not fit the largest record at the first
    // quality: lower it until the record fits.
    for (int quality = 80;; quality -= 15) {
        try {
            picture.record = fourPictures ? fourPictureRecord(fields, frame, quality)
                                          : buildPictureRecord(fields, encodeJpeg(pixels, recording_.width,
                                                                                  recording_.height, quality));
            return picture;
        } catch (const std::length_error&) {
            // Quality runs 80, 65, 50, 35, 20; a record still too long at 20 passes the
            // length_error on to the caller.
            if (quality <= 20) throw;
        }
    }
}

}  // namespace mediawriter
