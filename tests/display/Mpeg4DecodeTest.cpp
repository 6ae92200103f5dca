// The MPEG-4 decode context over a stand-in codec: which entries a decode
// asks for (a table of the frame rule), what a group of another size shows,
// which entries are kept from the codec for the size they announce, and
// where a group's audio goes by mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "display/Mpeg4DecodeContext.h"
#include "storage/records/Le.h"
#include "tests/storage/TraceLines.h"
#include "tools/mpeg4fixtures/LayerHeaderWriter.h"
#include "tests/display/Mpeg4Rig.h"

namespace {

using display_test::Mpeg4Rig;
using display_test::recordOf;
using display_test::selfNamingGroup;
using display_test::StandInCodec;

constexpr uint32_t kGroupSector = display_test::kGroupSector;
constexpr uint32_t kOtherSector = display_test::kOtherSector;

std::vector<int> entriesOf(const std::vector<display_test::Decoded>& decoded) {
    std::vector<int> entries;
    for (const display_test::Decoded& d : decoded) entries.push_back(d.entry);
    return entries;
}

std::vector<int> range(int first, int last) {
    std::vector<int> entries;
    for (int i = first; i <= last; ++i) entries.push_back(i);
    return entries;
}

struct FrameRuleCase {
    const char* name;
    int lastBefore;  // 0: the group is entered by the call itself
    int wanted;
    std::vector<int> decoded;
    int lastAfter;
};

TEST(Mpeg4FrameRule, EachCallDecodesTheEntriesUpToTheWantedFrame) {
    const FrameRuleCase cases[] = {
        {.name = "entering a group decodes entries 0 and 1, whatever was wanted", .lastBefore = 0, .wanted = 7,
         .decoded = {0, 1}, .lastAfter = 1},
        {.name = "forward within the group from the frame decoded last", .lastBefore = 1, .wanted = 4,
         .decoded = {2, 3, 4}, .lastAfter = 4},
        {.name = "frame 0 starts the group over", .lastBefore = 6, .wanted = 0, .decoded = {0, 1}, .lastAfter = 1},
        {.name = "a step back decodes the group again up to the wanted frame", .lastBefore = 10, .wanted = 9,
         .decoded = range(0, 9), .lastAfter = 9},
        {.name = "the frame decoded last decodes nothing", .lastBefore = 10, .wanted = 10, .decoded = {},
         .lastAfter = 10},
        {.name = "a frame beyond the group's last is its last", .lastBefore = 25, .wanted = 40,
         .decoded = range(26, 30), .lastAfter = 30},
        {.name = "a negative frame starts the group over", .lastBefore = 3, .wanted = -2, .decoded = {0, 1},
         .lastAfter = 1},
    };
    for (const FrameRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<StandInCodec::Log>();
        Mpeg4Rig rig = Mpeg4Rig::standIn(log);
        rig.place(kGroupSector, recordOf(selfNamingGroup(30)));
        if (c.lastBefore > 0) {
            ASSERT_EQ(rig.decode(kGroupSector), 10);
            rig.context().setMpeg4WantedFrame(c.lastBefore);
            ASSERT_EQ(rig.decode(kGroupSector), 10);
            ASSERT_EQ(rig.context().Mpeg4LastFrame(), c.lastBefore);
            log->decoded.clear();
        }
        rig.context().setMpeg4WantedFrame(c.wanted);
        EXPECT_EQ(rig.decode(kGroupSector), 10);
        EXPECT_EQ(entriesOf(log->decoded), c.decoded);
        EXPECT_EQ(rig.context().Mpeg4LastFrame(), c.lastAfter);
        EXPECT_EQ(rig.context().Mpeg4WantedFrame(), c.lastAfter);
        EXPECT_EQ(rig.context().Mpeg4Block(), kGroupSector);
        EXPECT_EQ(log->created, 1);
    }
}

TEST(Mpeg4FrameRule, AnotherGroupIsReadAndEnteredButTheHeldOneIsNotReadAgain) {
    auto log = std::make_shared<StandInCodec::Log>();
    Mpeg4Rig rig = Mpeg4Rig::standIn(log);
    rig.place(kGroupSector, recordOf(selfNamingGroup(30)));
    rig.place(kOtherSector, recordOf(selfNamingGroup(5)));
    rig.decode(kGroupSector);
    const size_t reads = rig.readsSoFar();
    rig.context().setMpeg4WantedFrame(3);
    rig.decode(kGroupSector);
    EXPECT_EQ(rig.readsSoFar(), reads);
    rig.context().setMpeg4WantedFrame(3);
    log->decoded.clear();
    EXPECT_EQ(rig.decode(kOtherSector), 10);
    EXPECT_GT(rig.readsSoFar(), reads);
    EXPECT_EQ(entriesOf(log->decoded), (std::vector<int>{0, 1}));
    EXPECT_EQ(rig.context().Mpeg4Block(), kOtherSector);
}

// Trying another group overwrites the tool's buffer even when that group is
// refused: the group held before is read again, not decoded from what the
// buffer holds now.
TEST(Mpeg4FrameRule, AfterAnotherGroupWasRefusedTheHeldGroupIsReadAgain) {
    auto log = std::make_shared<StandInCodec::Log>();
    Mpeg4Rig rig = Mpeg4Rig::standIn(log);
    rig.place(kGroupSector, recordOf(selfNamingGroup(30)));
    std::vector<uint8_t> refused = recordOf(selfNamingGroup(5));
    refused[3] = '5';
    rig.place(kOtherSector, refused);
    rig.decode(kGroupSector);
    EXPECT_EQ(rig.decode(kOtherSector), -1);
    const size_t reads = rig.readsSoFar();
    log->decoded.clear();
    rig.context().setMpeg4WantedFrame(3);
    EXPECT_EQ(rig.decode(kGroupSector), 10);
    EXPECT_GT(rig.readsSoFar(), reads);
    EXPECT_EQ(entriesOf(log->decoded), (std::vector<int>{0, 1}));
    EXPECT_EQ(rig.context().Mpeg4Block(), kGroupSector);
}

// A group of 32 frames without sound has an audio offset of 0: its last
// frame ends where the record ends.
TEST(Mpeg4FrameRule, TheLastOf32FramesWithoutSoundEndsWithTheRecord) {
    auto log = std::make_shared<StandInCodec::Log>();
    Mpeg4Rig rig = Mpeg4Rig::standIn(log);
    std::vector<uint8_t> record = recordOf(selfNamingGroup(32));
    records::putLe32(record.data() + 164, 0);
    rig.place(kGroupSector, record);
    ASSERT_EQ(rig.decode(kGroupSector), 10);
    rig.context().setMpeg4WantedFrame(32);
    EXPECT_EQ(rig.decode(kGroupSector), 10);
    EXPECT_EQ(entriesOf(log->decoded), range(0, 32));
    EXPECT_EQ(log->decoded.back().bytes, record.size() - records::le32(record.data() + 32 + 4 * 32));
}

// A group whose size has no code is never shown, so nothing of it is
// decoded; a stream whose own size is not the group's shows nothing of the
// group.
TEST(Mpeg4FrameRule, FramesOfAnotherSizeAreNeverShown) {
    struct SizeCase {
        const char* name;
        int width;
        int height;
        bool refuseFrames;
        int sizeCode;
        bool decoded;
    };
    const SizeCase cases[] = {
        {.name = "720 x 480", .width = 720, .height = 480, .refuseFrames = false, .sizeCode = 9, .decoded = true},
        {.name = "720 x 240", .width = 720, .height = 240, .refuseFrames = false, .sizeCode = 4, .decoded = true},
        {.name = "352 x 288 has no code", .width = 352, .height = 288, .refuseFrames = false, .sizeCode = -1,
         .decoded = false},
        {.name = "the stream's own size differs", .width = 720, .height = 576, .refuseFrames = true,
         .sizeCode = -1, .decoded = true},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<StandInCodec::Log>();
        log->refuseFrames = c.refuseFrames;
        Mpeg4Rig rig = Mpeg4Rig::standIn(log);
        rig.place(kGroupSector, recordOf(selfNamingGroup(4, c.width, c.height)));
        EXPECT_EQ(rig.decode(kGroupSector), c.sizeCode);
        // The next frame of the same group keeps what the group was found to be.
        rig.context().setMpeg4WantedFrame(2);
        EXPECT_EQ(rig.decode(kGroupSector), c.sizeCode);
        EXPECT_EQ(rig.context().PictureSizeCode(), c.sizeCode);
        EXPECT_EQ(entriesOf(log->decoded), c.decoded ? range(0, 2) : std::vector<int>{});
    }
}

// A frame is made only when the codec took every entry up to it: after an
// error, or an entry of which it used nothing, neither that frame nor one
// decoded on it is the group's, though the size code still lets a view show
// what the bitmap holds. A frame before the failing entry, decoded again
// from the group's start, is made.
TEST(Mpeg4FrameRule, AFrameOverAnEntryTheCodecFailedOrLeftUnusedIsNotMade) {
    for (const int failure : {-1, 0}) {
        SCOPED_TRACE(failure);
        auto log = std::make_shared<StandInCodec::Log>();
        log->failingEntry = 3;
        log->failure = failure;
        Mpeg4Rig rig = Mpeg4Rig::standIn(log);
        rig.place(kGroupSector, recordOf(selfNamingGroup(5)));
        for (const int frame : {1, 2, 3, 4, 5, 2}) {
            rig.context().setMpeg4WantedFrame(frame == 1 ? 0 : frame);
            EXPECT_EQ(rig.decode(kGroupSector), 10);
            EXPECT_EQ(rig.context().Mpeg4FrameMade(), frame < 3) << "frame " << frame;
        }
    }
}

// An entry holding a header that announces another picture size than the
// group's: neither it nor any entry after it reaches the codec, the frames
// before it still show, and the group is traced.
TEST(Mpeg4SizeGuard, NoEntryFromOneAnnouncingAnotherSizeReachesTheCodec) {
    struct GuardCase {
        const char* name;
        int foreignEntry;
        std::vector<uint8_t> header;
        const char* traced;
    };
    const std::vector<uint8_t> huge = mpeg4fixtures::layerHeader({.width = 8191, .height = 8191});
    const GuardCase cases[] = {
        {"a frame announcing 8191 x 8191", 5, huge, "entry 5 announces 8191 x 8191, the group is 720 x 576"},
        {"a frame announcing another size of the table", 3, mpeg4fixtures::layerHeader({.height = 480}),
         "entry 3 announces 720 x 480"},
        {"the sequence header announcing 1920 x 1080", 0,
         mpeg4fixtures::layerHeader({.width = 1920, .height = 1080}), "entry 0 announces 1920 x 1080"},
        {"the last frame with a header cut short", 10, std::vector<uint8_t>(huge.begin(), huge.begin() + 9),
         "entry 10 announces no size that can be read"},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        mpeg4fixtures::EncodedGroup group = selfNamingGroup(10);
        std::vector<uint8_t>& crafted = c.foreignEntry == 0 ? group.sequenceHeader : group.frames[c.foreignEntry - 1];
        crafted.insert(crafted.end(), c.header.begin(), c.header.end());
        auto log = std::make_shared<StandInCodec::Log>();
        Mpeg4Rig rig = Mpeg4Rig::standIn(log);
        rig.place(kGroupSector, recordOf(group));
        TraceLines trace;
        for (int frame = 1; frame <= 10; ++frame) {
            SCOPED_TRACE(frame);
            rig.context().setMpeg4WantedFrame(frame);
            EXPECT_EQ(rig.decode(kGroupSector), frame < c.foreignEntry ? 10 : -1);
        }
        EXPECT_EQ(entriesOf(log->decoded), range(0, std::min(c.foreignEntry - 1, 10)));
        EXPECT_NE(trace.text.find(c.traced), std::string::npos) << trace.text;
        // A step back to a frame before the entry shows it again.
        if (c.foreignEntry > 1) {
            rig.context().setMpeg4WantedFrame(c.foreignEntry - 1);
            EXPECT_EQ(rig.decode(kGroupSector), 10);
        }
        EXPECT_EQ(rig.context().Mpeg4Block(), kGroupSector);
    }
}

struct AudioCase {
    const char* name;
    int mode;
    int frames = 3;
    size_t audioBytes;
    bool played;
    bool timeShown;
    bool copiedForExport;
};

TEST(Mpeg4Audio, AGroupsAudioGoesWhereItsModeSends) {
    const AudioCase cases[] = {
        {.name = "the live view plays it and shows the time", .mode = 0, .audioBytes = 800, .played = true,
         .timeShown = true, .copiedForExport = false},
        {.name = "no audio part plays nothing", .mode = 0, .audioBytes = 0, .played = false, .timeShown = true,
         .copiedForExport = false},
        {.name = "32 frames: an audio offset with no length plays nothing", .mode = 0, .frames = 32,
         .audioBytes = 0, .played = false, .timeShown = true, .copiedForExport = false},
        {.name = "a preview leaves player and caption alone", .mode = 1, .audioBytes = 800, .played = false,
         .timeShown = false, .copiedForExport = false},
        {.name = "the export keeps it for the export", .mode = 2, .audioBytes = 800, .played = false,
         .timeShown = false, .copiedForExport = true},
    };
    for (const AudioCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> audio(c.audioBytes);
        for (size_t i = 0; i < audio.size(); ++i) audio[i] = uint8_t(i * 7 + 1);
        Mpeg4Rig rig = Mpeg4Rig::standIn(std::make_shared<StandInCodec::Log>());
        rig.place(kGroupSector, recordOf(selfNamingGroup(c.frames), audio));
        std::vector<uint8_t> played;
        int timesShown = 0;
        TRecTime shown{};
        rig.context().setDisplayHandOver(
            {.playAudio = [&](std::span<const uint8_t> part) { played.assign(part.begin(), part.end()); },
             .showTime =
                 [&](const TRecTime& time) {
                     ++timesShown;
                     shown = time;
                 }});
        rig.decode(kGroupSector, c.mode);
        EXPECT_EQ(played, c.played ? audio : std::vector<uint8_t>{});
        EXPECT_EQ(timesShown, c.timeShown ? 1 : 0);
        EXPECT_EQ(shown.dateHalf(), c.timeShown ? display_test::kGroupTime.dateHalf() : 0u);
        const std::span<const uint8_t> kept = rig.context().exportAudio();
        const bool copied = std::equal(audio.begin(), audio.end(), kept.begin(), kept.end());
        EXPECT_EQ(copied && !audio.empty(), c.copiedForExport);
        // The held group's audio is handed over once, when the group is read.
        played.clear();
        rig.context().setMpeg4WantedFrame(2);
        rig.decode(kGroupSector, c.mode);
        EXPECT_TRUE(played.empty());
    }
}

}  // namespace
