// The format a block's recorded sound plays in, by where the block comes
// from: one set of formats for the player and for every export, so that the
// same bytes last as long wherever they are played or written. Each family
// names the one its blocks play in (storage/RecorderFamily.h).
#pragma once

#include <cstdint>
#include <optional>

#include "storage/RecorderFamily.h"

// Where the block comes from, as far as its sound format depends on it.
struct AudioSource {
    // The family of the recording the block belongs to.
    const storage::RecorderFamily* family = &storage::kDefaultDiskFamily;
    int32_t RecordFormat = 0;
    int32_t AudioChannelCode = 0;  // of the last picture header read
    int32_t AudioRateCode = 0;
    uint8_t streamHeaderByte1 = 0;  // byte 1 of the 5802 stream header: channels in the high four bits
};

struct AudioFormat {
    int channels = 0;
    int samplesPerSecond = 0;
};

// The format a block plays in, as its family says; nothing for a 5802
// header whose channel count is not 1 or 2, which no output plays.
std::optional<AudioFormat> audioFormatFor(const AudioSource& source);
