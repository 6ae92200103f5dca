// Recorded sound: 8-bit mu-law samples (G.711) of a steady tone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mediawriter {

uint8_t muLawFromLinear(int16_t sample);

// count samples of a sine tone at the given rate, starting at sample number
// firstSample, so that consecutive calls continue the same wave.
std::vector<uint8_t> muLawTone(uint64_t firstSample, size_t count, uint32_t sampleRate, double toneHz);

// The rate at which a player plays a block's audio part for this recording
// format and the pictures' audio rate code; the writer makes its tone at
// that rate so it sounds as meant.
uint32_t audioSampleRateFor(uint8_t recordFormat, uint8_t audioRateCode = 0);

// Wide-format audio records play at this rate, the player's.
inline constexpr uint32_t kWideAudioSampleRate = 7000;

}  // namespace mediawriter
