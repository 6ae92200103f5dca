#include "storage/AudioFormats.h"

namespace {

constexpr int kRate5802 = 41100;
constexpr int kRateWide = 7000;
constexpr int kRateHigh = 21150;
constexpr int kRateLow = 10725;
constexpr int kRateDefault = 7300;

}  // namespace

std::optional<AudioFormat> audioFormatFor(const AudioSource& source) { return source.family->audioFormat(source); }

std::optional<AudioFormat> codedAudioFormat(const AudioSource& source) {
    if (source.RecordFormat >= 2 && source.RecordFormat <= 4) {
        return AudioFormat{.channels = source.AudioChannelCode == 2 ? 2 : 1,
                           .samplesPerSecond = source.AudioRateCode == 2 ? kRateHigh : kRateLow};
    }
    return AudioFormat{.channels = 1, .samplesPerSecond = kRateDefault};
}

std::optional<AudioFormat> wideBlockAudioFormat(const AudioSource&) {
    return AudioFormat{.channels = 1, .samplesPerSecond = kRateWide};
}

std::optional<AudioFormat> streamHeaderAudioFormat(const AudioSource& source) {
    const int channels = source.streamHeaderByte1 >> 4;
    if (channels != 1 && channels != 2) return std::nullopt;
    return AudioFormat{.channels = channels, .samplesPerSecond = kRate5802};
}
