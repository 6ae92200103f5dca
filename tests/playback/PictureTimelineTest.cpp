// When each picture of an entry is due in play, from the moments its
// pictures carry: seconds shared out among their pictures by how the
// recording runs through them, pictures without a usable stamp going with
// the stamp before them, millisecond stamps as they are; and how a tick's
// time carries playback through them forward and backward.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/playback/PictureTimeline.h"

namespace {

using shell::DuePicture;
using shell::PictureTimeline;
using shell::RecordedPicture;

// Each picture covers three bar positions, so picture k spans positions 3k to 3k + 2.
constexpr int32_t kPositionsAPicture = 3;

// The entry's pictures in turn, kPositionsAPicture positions each; picture k
// lies at sector k + 1.
struct Entry {
    // One entry per picture, in order. An unset value stands for a picture without a usable stamp.
    std::vector<std::optional<int64_t>> momentsMs;
    // True when stamps are whole seconds that must be shared out among their pictures; false when
    // they are millisecond moments taken as they are.
    bool wholeSeconds = true;
    std::optional<int32_t> intervalMs = std::nullopt;
    // The row's span. Per the damage case, a stamp more than this span plus a second past the
    // first is treated as unstamped.
    uint32_t spanMs = 60000;
};

// Builds a timeline over a lookup that maps each position to picture position / 3, with sector k +
// 1 and the picture's moment, on a bar from 0 to the last picture's last position.
PictureTimeline timelineOf(const Entry& entry) {
    // The lambda captures the moments by value, so the timeline it feeds does not refer to the
    // caller's Entry after this returns.
    const auto moments = entry.momentsMs;
    const int32_t count = int32_t(moments.size());
    shell::RecordedPictures pictures{.at = [moments, count](int32_t position) -> std::optional<RecordedPicture> {
                                         const int32_t k = position / kPositionsAPicture;
                                         // The negative check is needed because integer division
                                         // truncates toward zero: -1 / 3 is 0, which would
                                         // otherwise map to picture 0.
                                         if (position < 0 || k >= count) return std::nullopt;
                                         return RecordedPicture{.sector = uint32_t(k + 1), .momentMs = moments[size_t(k)]};
                                     },
                                     .wholeSeconds = entry.wholeSeconds};
    return PictureTimeline(pictures, {.minimum = 0,
                                      .maximum = count * kPositionsAPicture - 1,
                                      .intervalMs = entry.intervalMs,
                                      .spanMs = entry.spanMs});
}

struct DueCase {
    const char* name;
    Entry entry;
    std::vector<double> dueMs;  // picture by picture
    // When the last picture's time ends; the test checks it with endOf.
    double endMs;               // of the last picture
};

const std::optional<int64_t> kNone = std::nullopt;

// Trace of the first row, at a 100 ms interval. The three pictures of second 0 end with their
// second, so they fall at 700, 800 and 900. The four pictures of second 1 share it at 250 ms each.
// The three pictures of second 2 start with it at the interval: 2000, 2100, 2200, ending at 2300.
// In the damage row the 9000000 stamp counts as unstamped and goes with the 0 before it.
const DueCase kDueCases[] = {
    {.name = "a first second ends with its pictures, a second run through shares it evenly, a last one begins with them",
     .entry = {.momentsMs = {0, 0, 0, 1000, 1000, 1000, 1000, 2000, 2000, 2000}, .intervalMs = 100},
     .dueMs = {700, 800, 900, 1000, 1250, 1500, 1750, 2000, 2100, 2200},
     .endMs = 2300},
    {.name = "a recording within one second: its pictures from the second on, at the interval",
     .entry = {.momentsMs = {5000, 5000, 5000, 5000}, .intervalMs = 40},
     .dueMs = {5000, 5040, 5080, 5120},
     .endMs = 5160},
    {.name = "more pictures in a second than its interval lets in: the second shared out",
     .entry = {.momentsMs = {0, 0, 0, 0, 0}, .intervalMs = 400},
     .dueMs = {0, 200, 400, 600, 800},
     .endMs = 1000},
    {.name = "without an interval a second's pictures share it",
     .entry = {.momentsMs = {0, 0, 0, 0}},
     .dueMs = {0, 250, 500, 750},
     .endMs = 1000},
    {.name = "seconds apart: each begins with its pictures and the picture before waits for them",
     .entry = {.momentsMs = {0, 0, 5000, 5000}, .intervalMs = 100},
     .dueMs = {0, 100, 5000, 5100},
     .endMs = 5200},
    {.name = "pictures without a stamp go with the stamp before them",
     .entry = {.momentsMs = {0, 0, kNone, kNone, 1000, 1000}, .intervalMs = 100},
     .dueMs = {600, 700, 800, 900, 1000, 1100},
     .endMs = 1200},
    {.name = "pictures without a stamp at the entry's start go with the first stamp",
     .entry = {.momentsMs = {kNone, kNone, 0, 0}, .intervalMs = 100},
     .dueMs = {0, 100, 200, 300},
     .endMs = 400},
    {.name = "a stamp beyond the row's span and a second is damage",
     .entry = {.momentsMs = {0, 0, 9000000, 1000, 1000}, .intervalMs = 100, .spanMs = 1000},
     .dueMs = {700, 800, 900, 1000, 1100},
     .endMs = 1200},
    {.name = "a stamp before the entry's first is damage",
     .entry = {.momentsMs = {7000, 7000, 3000, 8000}, .intervalMs = 100, .spanMs = 1000},
     .dueMs = {7700, 7800, 7900, 8000},
     .endMs = 8100},
    {.name = "millisecond stamps: the cameras of one moment come due together, the last lasts the gap before it",
     .entry = {.momentsMs = {0, 0, 0, 125, 125, 125, 250, 250, 250}, .wholeSeconds = false, .intervalMs = 40},
     .dueMs = {0, 0, 0, 125, 125, 125, 250, 250, 250},
     .endMs = 375},
    {.name = "one millisecond moment lasts the recorder's interval",
     .entry = {.momentsMs = {40, 40}, .wholeSeconds = false, .intervalMs = 40},
     .dueMs = {40, 40},
     .endMs = 80},
};

TEST(PictureTimelineTest, EachPictureIsDueAtItsRecordedMoment) {
    for (const DueCase& c : kDueCases) {
        SCOPED_TRACE(c.name);
        PictureTimeline timeline = timelineOf(c.entry);
        std::vector<double> dues;
        // Position 1 lies inside picture 0, so the picture returned must cover positions 0 to 2.
        std::optional<DuePicture> picture = timeline.at(1);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->first, 0);
        EXPECT_EQ(picture->last, kPositionsAPicture - 1);
        // Walks forward with after until it returns nothing, gathering each picture's due time.
        for (; picture; picture = timeline.after(*picture)) {
            dues.push_back(picture->dueMs);
            if (!timeline.after(*picture)) {
                EXPECT_DOUBLE_EQ(timeline.endOf(*picture), c.endMs);
            }
        }
        EXPECT_EQ(dues, c.dueMs);
        // The same moments from the end backward, asked in another order.
        PictureTimeline backward = timelineOf(c.entry);
        std::optional<DuePicture> at = backward.at(int32_t(c.dueMs.size()) * kPositionsAPicture - 1);
        // k counts down through the expected list. The ASSERT stops the loop if the timeline
        // yields more pictures than the row lists.
        for (size_t k = c.dueMs.size(); at; at = backward.before(*at)) {
            ASSERT_GT(k, 0u);
            EXPECT_DOUBLE_EQ(at->dueMs, c.dueMs[--k]);
        }
    }
}

TEST(PictureTimelineTest, AnEntryWhosePicturesTellNoMomentHasNoTimeline) {
    PictureTimeline timeline = timelineOf({.momentsMs = {kNone, kNone, kNone}});
    EXPECT_FALSE(timeline.at(0));
    // A single picture covers only positions 0 to 2, so position 3 has no picture.
    EXPECT_FALSE(timelineOf({.momentsMs = {0}}).at(kPositionsAPicture));  // no picture there
    // A default RecordedPictures has no lookup to ask, so it yields no timeline.
    EXPECT_FALSE(PictureTimeline({}, {.minimum = 0, .maximum = 10}).at(0));
}

// Four seconds of four pictures each, a second run through shared evenly.
TEST(PictureTimelineTest, ATicksTimeCarriesPlaybackThroughThePicturesDueAndEndsTheEntry) {
    // Eight pictures at a 250 ms interval are due at 0, 250, … 1750 and end at 2000. Picture k's
    // first position is 3k.
    const Entry entry{.momentsMs = {0, 0, 0, 0, 1000, 1000, 1000, 1000}, .intervalMs = 250};
    struct PlayCase {
        const char* name;
        int32_t from;  // a position of the picture on show
        double toMs;
        // 1 plays forward and -1 plays backward.
        int32_t direction;
        std::vector<int32_t> shown;  // first positions of the pictures that came due
        // Set only when the move runs past the entry's end, to the moment it ended.
        std::optional<double> endedAtMs = std::nullopt;
    };
    const PlayCase cases[] = {
        {.name = "nothing due yet", .from = 0, .toMs = 249, .direction = 1, .shown = {}},
        {.name = "one picture due", .from = 0, .toMs = 250, .direction = 1, .shown = {3}},
        {.name = "every picture due up to the moment",
         .from = 3,
         .toMs = 1600,
         .direction = 1,
         .shown = {6, 9, 12, 15, 18}},
        {.name = "past the last picture's interval the entry ends",
         .from = 18,
         .toMs = 2100,
         .direction = 1,
         .shown = {21},
         .endedAtMs = 2000},
        {.name = "backward, the picture before once the time falls before the one on show",
         .from = 12,
         .toMs = 999,
         .direction = -1,
         .shown = {9}},
        {.name = "backward, before the first picture's moment the entry ends",
         .from = 6,
         .toMs = -1,
         .direction = -1,
         .shown = {3, 0},
         .endedAtMs = 0},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        PictureTimeline timeline = timelineOf(entry);
        const std::optional<DuePicture> shown = timeline.at(c.from);
        ASSERT_TRUE(shown);
        // The last argument, 100, is the most pictures one call may look at. It is large enough
        // here to cover every case.
        const shell::DueMove move = shell::playThrough(timeline, *shown, c.toMs, c.direction, 100);
        std::vector<int32_t> firsts;
        for (const DuePicture& picture : move.shown) firsts.push_back(picture.first);
        EXPECT_EQ(firsts, c.shown);
        EXPECT_EQ(move.endedAtMs, c.endedAtMs);
    }
    // A tick looks at no more pictures than it is allowed.
    PictureTimeline timeline = timelineOf(entry);
    // With a limit of 2, a time of 5000 ms shows just two pictures, although it lies past the
    // entry's end.
    EXPECT_EQ(shell::playThrough(timeline, *timeline.at(0), 5000, 1, 2).shown.size(), 2u);
}

}  // namespace
