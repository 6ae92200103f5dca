// The pictures of one recording, made on demand in recording order: the
// moving picture, encoded, wrapped into a picture record with the time,
// recording key, rate index, size and flags the recorder would write.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mediawriter/Recording.h"

namespace mediawriter {

struct SourcePicture {
    std::vector<uint8_t> record;  // exact length; stored in whole sectors
    uint8_t channel = 1;
    TRecTime time{};
    int32_t timeMs = 0;  // from the start of the recording

    uint32_t sectors() const;
};

// The key a recording gets when it asks for none: the same for all its pictures.
uint32_t defaultRecordingKey(const Recording& recording);

// The rate index (0..10) whose picture interval comes closest to the
// recording's picture rate, in the interval table that a player picks for
// this picture height (frame pictures of 480 and 576 lines use their own).
uint8_t pictureRateIndexFor(uint32_t fps, uint16_t height);

// The camera (0-based) that picture `index` of a multiplexed recording shows.
int muxCameraOf(const Recording& recording, uint32_t index);

class PictureSource {
public:
    explicit PictureSource(const Recording& recording);

    uint32_t count() const { return recording_.recordCount(); }
    uint32_t recordingKey() const { return key_; }
    TRecTime timeOf(uint32_t index) const;
    // Picture `index` of the recording; on wide disks the recorded channels
    // take turns, one picture each per frame time. For a recording of MPEG-4
    // groups, group `index`.
    SourcePicture make(uint32_t index) const;

private:
    TRecTime groupTime(uint32_t index) const;
    SourcePicture group(uint32_t index) const;

    Recording recording_;
    std::vector<uint8_t> channels_;
    uint32_t key_;
};

}  // namespace mediawriter
