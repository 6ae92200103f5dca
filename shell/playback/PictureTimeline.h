// When each picture of the entry on show is due as it plays: at the moment
// it was recorded, on the recording's own clock. The position bar spreads a
// block's pictures over its positions however many the block holds, so the
// time a position stands for is its picture's, not its place on the bar.
//
// Recorders that stamp a picture with its second only leave the pictures of
// one second to share it out: evenly where the recording runs on through the
// second; at the picture interval where it begins or ends in it (the pictures
// of a first second end with it, those of a last second begin with it). The
// entry's pictures span from the first one's moment to the end of the last,
// one interval after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace shell {

// A picture as the fetch places it at a position during play: where it lies
// (positions in a row that give the same sector show one picture) and when it
// was recorded, in milliseconds; none when its stamp cannot be read.
struct RecordedPicture {
    uint32_t sector = 0;
    std::optional<int64_t> momentMs = std::nullopt;
};
// None for a position that shows no picture.
using RecordedPictureAt = std::function<std::optional<RecordedPicture>(int32_t position)>;

// The recorded pictures of the entry on show, as its family's fetch reads them.
struct RecordedPictures {
    RecordedPictureAt at;       // empty when the family's pictures tell no moment
    bool wholeSeconds = false;  // the moments name the second a picture was recorded in
};

// What the timeline knows of the entry besides its pictures.
struct TimelineBounds {
    int32_t minimum = 0;  // the position bar's range
    int32_t maximum = 0;
    std::optional<int32_t> intervalMs = std::nullopt;  // the recorder's picture interval, by its rate
    // How long the row says the recording lasts. A picture stamped before the
    // entry's first or more than this and a second after it is damage, taken
    // as a picture without a stamp: no stamp holds a picture on show for
    // longer than the recording lasts.
    uint32_t spanMs = 0;
};

struct DuePicture {
    int32_t first = 0;  // the positions that show it
    int32_t last = 0;
    double dueMs = 0;  // when it is due, on the recording's clock
};

class PictureTimeline {
public:
    PictureTimeline(RecordedPictures pictures, TimelineBounds bounds);

    // The picture at the position; none where no picture is shown, or where
    // neither it nor the pictures of its second tell a moment.
    std::optional<DuePicture> at(int32_t position);
    std::optional<DuePicture> after(const DuePicture& picture);
    std::optional<DuePicture> before(const DuePicture& picture);
    // When the picture gives way: the next one's moment, or for the entry's
    // last picture the end of its interval.
    double endOf(const DuePicture& picture);

private:
    struct Picture {
        int32_t first = 0;
        int32_t last = 0;
        uint32_t sector = 0;
        std::optional<int64_t> stampMs;  // as read, before the span's check
    };
    struct Placed {
        double dueMs = 0;
        double groupEndMs = 0;  // where the pictures of its stamp end
    };

    std::optional<Picture> pictureAt(int32_t position);
    std::optional<Picture> neighbour(const Picture& picture, int32_t direction);
    std::optional<int64_t> stampOf(const Picture& picture);
    std::optional<int64_t> origin();
    bool place(const Picture& picture);
    std::optional<DuePicture> due(const std::optional<Picture>& picture);

    RecordedPictures pictures_;
    TimelineBounds bounds_;
    std::map<int32_t, Picture> byFirst_;
    std::map<int32_t, Placed> placed_;
    std::optional<std::optional<int64_t>> origin_;
};

// How far a tick's time carries playback from the picture on show to the
// moment toMs of the recording's clock, forward (direction 1) or backward
// (-1), looking at no more than mostPictures pictures.
struct DueMove {
    std::vector<DuePicture> shown;  // the pictures that came due, in the order played
    // The entry ran out of pictures in the playing direction: the moment its
    // last picture's interval ended (its first picture's moment, backward).
    std::optional<double> endedAtMs = std::nullopt;
};
DueMove playThrough(PictureTimeline& timeline, const DuePicture& shown, double toMs, int32_t direction,
                    size_t mostPictures);

}  // namespace shell
