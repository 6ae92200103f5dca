// Filling and writing the mu-law wave header.
#include "export/avi/TMuLawWavHeader.h"

#include <cstring>

#include "storage/records/Le.h"

namespace exporting {

using records::putLe16;
using records::putLe32;

// Places each field at its fixed offset in little-endian order, independent of struct padding or
// host byte order. p must have room for 44 bytes.
void TMuLawWavHeader::write(uint8_t* p) const {
    std::memcpy(p, Riff, 4);
    putLe32(p + 4, RiffSize);
    std::memcpy(p + 8, Wave, 4);
    std::memcpy(p + 12, Fmt, 4);
    putLe32(p + 16, FmtSize);
    putLe16(p + 20, FormatTag);
    putLe16(p + 22, Channels);
    putLe32(p + 24, SamplesPerSecond);
    putLe32(p + 28, AverageBytesPerSecond);
    putLe16(p + 32, BlockAlign);
    putLe16(p + 34, BitsPerSample);
    std::memcpy(p + 36, Data, 4);
    putLe32(p + 40, DataSize);
}

// At 8 bits, each channel takes one byte per sample. So 2 channels at 8000 give a block align of 2
// and 16,000 bytes a second.
TMuLawWavHeader makeMuLawWavHeader(uint16_t channels, uint32_t samplesPerSecond, uint32_t audioBytes) {
    constexpr uint16_t kBits = 8;
    TMuLawWavHeader h{};
    std::memcpy(h.Riff, "RIFF", 4);
    h.RiffSize = audioBytes + 28;
    std::memcpy(h.Wave, "WAVE", 4);
    // Copying four bytes takes the literal's terminating zero as the fourth byte.
    std::memcpy(h.Fmt, "fmt", 4);
    h.FmtSize = 8;
    h.FormatTag = kWaveFormatMuLaw;
    h.Channels = channels;
    h.SamplesPerSecond = samplesPerSecond;
    h.AverageBytesPerSecond = samplesPerSecond * channels * (kBits / 8);
    h.BlockAlign = uint16_t(channels * (kBits / 8));
    h.BitsPerSample = kBits;
    std::memcpy(h.Data, "data", 4);
    h.DataSize = audioBytes;
    return h;
}

WaveFormatEx waveFormatOf(const TMuLawWavHeader& header) {
    WaveFormatEx f;
    f.formatTag = header.FormatTag;
    f.channels = header.Channels;
    f.samplesPerSecond = header.SamplesPerSecond;
    f.averageBytesPerSecond = header.AverageBytesPerSecond;
    f.blockAlign = header.BlockAlign;
    f.bitsPerSample = header.BitsPerSample;
    f.extraSize = 0;
    return f;
}

// A source with no audio format gives nothing. Channels and rate are narrowed to 16 and 32 bits.
std::optional<WaveFormatEx> muLawWaveFormatFor(const AudioSource& source) {
    const std::optional<AudioFormat> format = audioFormatFor(source);
    if (!format) return std::nullopt;
    return muLawWaveFormat(uint16_t(format->channels), uint32_t(format->samplesPerSecond));
}

}  // namespace exporting
