// How long one picture lasts, by the video standard and the recording rate
// of the last picture read, and the play timer's interval that follows from
// it: for the first fetch of an entry and for the start of playback.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace shell {

inline constexpr int kPictureRateCount = 11;  // PictureRateIndex 0..10

// Milliseconds per picture; rows 0..3 by standard and PictureRateTable,
// rows 4 and 5 for pictures of the picture mode or recording format 1.
extern const std::array<std::array<int32_t, kPictureRateCount>, 6> FrameIntervalTables;

// What the last picture read says of its rate (the reader's recording facts) and
// the recording's video standard.
struct PictureRate {
    int32_t VideoStandard = 0;  // 1 NTSC, anything else PAL
    int32_t PictureModeFlag = 0;
    int32_t RecordFormat = 0;
    int32_t PictureRateTable = 0;
    int32_t PictureRateIndex = 0;
};

// The frame-interval lookup: the interval the play timer takes, or nothing
// when it keeps its own (no table applies, the index lies outside the
// table, or the picture is no longer than PlaySpeed milliseconds).
std::optional<int> frameInterval(const PictureRate& rate, int32_t playSpeed);

// How long a picture of the frame tables lasts, whatever the picture's kind:
// the duration estimate of a recording. Nothing for an index outside 0..10.
std::optional<int32_t> framePictureInterval(int32_t videoStandard, int32_t pictureRateIndex);

// How a recorder family's recordings set the play timer's interval as
// playback starts: the interval for a speed of at least 1, or nothing when
// the timer keeps its own. frameInterval is the rule of plain recordings.
using StartIntervalRule = std::optional<int> (*)(const PictureRate& rate, int32_t playSpeed);
// Wide blocks: NTSC pictures last 20 ms a speed step; PAL keeps the timer's own.
std::optional<int> wideStartInterval(const PictureRate& rate, int32_t playSpeed);
// Streams of headers: a quarter of a second divided by the speed, under either standard.
std::optional<int> streamStartInterval(const PictureRate& rate, int32_t playSpeed);

// The interval StartPlayback gives the timer by the family's rule; nothing
// when it keeps its own.
std::optional<int> startInterval(const PictureRate& rate, StartIntervalRule rule, int32_t playSpeed);

}  // namespace shell
