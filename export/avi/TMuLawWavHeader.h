// The 44-byte RIFF/WAVE header of a block of 8-bit mu-law sound, and the
// wave format that an AVI sound stream takes from it.
#pragma once

#include <cstdint>
#include <optional>

#include "storage/AudioFormats.h"

namespace exporting {

inline constexpr uint16_t kWaveFormatMuLaw = 7;

// The format of an AVI sound stream, as a WAVEFORMATEX carries it.
struct WaveFormatEx {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

struct TMuLawWavHeader {
    char Riff[4];
    uint32_t RiffSize;  // the block's audio bytes + 28
    char Wave[4];
    char Fmt[4];  // "fmt" and a zero byte
    uint32_t FmtSize;
    uint16_t FormatTag;
    uint16_t Channels;
    uint32_t SamplesPerSecond;
    uint32_t AverageBytesPerSecond;
    uint16_t BlockAlign;
    uint16_t BitsPerSample;
    char Data[4];
    uint32_t DataSize;

    void write(uint8_t* p) const;
};
static_assert(sizeof(TMuLawWavHeader) == 44);

TMuLawWavHeader makeMuLawWavHeader(uint16_t channels, uint32_t samplesPerSecond, uint32_t audioBytes);

// The header's format fields, with no extra bytes.
WaveFormatEx waveFormatOf(const TMuLawWavHeader& header);

// The format of a mu-law sound stream with this many channels and samples a second.
inline WaveFormatEx muLawWaveFormat(uint16_t channels, uint32_t samplesPerSecond) {
    return waveFormatOf(makeMuLawWavHeader(channels, samplesPerSecond, 0));
}

// The sound stream of blocks from the source, in the format the player
// plays them in; nothing where the player plays none.
std::optional<WaveFormatEx> muLawWaveFormatFor(const AudioSource& source);

}  // namespace exporting
