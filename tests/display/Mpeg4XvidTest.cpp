// The MPEG-4 decode context with xvid: the frame shown is the frame ffmpeg
// decodes from the same stream, also after a step back; damaged and hostile
// records are refused or cut short without a read outside them; two contexts
// on two threads decode as each does alone.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "storage/records/Le.h"
#include "tests/display/Mpeg4Judge.h"
#include "tests/display/Mpeg4Rig.h"
#include "tests/storage/TraceLines.h"

namespace {

using display_test::kGroupSector;
using display_test::Mpeg4Rig;
using display_test::recordOf;
using mpeg4fixtures::EncodedGroup;

// One 720 x 576 picture at three bytes a pixel: 1,244,160 bytes.
constexpr size_t kPalPictureBytes = 720 * 576 * 3;

// A function-local static: encoded once, on first use, and shared by every test here.
const EncodedGroup& palGroup() {
    static const EncodedGroup group = mpeg4fixtures::encodeMovingPictures({.frameCount = 30});
    return group;
}

// Frames count from 1; frame 17 starts at 16 x 1,244,160 bytes.
std::span<const uint8_t> pictureOf(const std::vector<uint8_t>& pictures, int frame, size_t bytes) {
    return std::span<const uint8_t>(pictures).subspan(size_t(frame - 1) * bytes, bytes);
}

TEST(Mpeg4Xvid, TheWantedFrameIsFfmpegsFrameAlsoAfterAStepBack) {
    const std::vector<uint8_t> reference = display_test::ffmpegPictures(palGroup());
    ASSERT_EQ(reference.size(), kPalPictureBytes * 30);
    Mpeg4Rig rig;
    rig.place(kGroupSector, recordOf(palGroup()));
    // From 30 back to 9 is a step back, and 9 to 10 a step forward by one; each must still match
    // ffmpeg's picture.
    for (const int frame : {1, 17, 30, 9, 10}) {
        SCOPED_TRACE(frame);
        rig.context().setMpeg4WantedFrame(frame);
        ASSERT_EQ(rig.decode(kGroupSector), 10);
        EXPECT_GE(display_test::psnr(rig.picture(), pictureOf(reference, frame, kPalPictureBytes)), 40.0);
    }
}

// A named change that damages one field of a valid record.
struct DamageCase {
    const char* name;
    std::function<void(std::vector<uint8_t>& record)> damage;
};

void putLe16(std::vector<uint8_t>& record, size_t at, uint16_t value) { records::putLe16(record.data() + at, value); }
void putLe32(std::vector<uint8_t>& record, size_t at, uint32_t value) { records::putLe32(record.data() + at, value); }

// None of these records is ever held: each is refused with -1 and leaves the
// frame shown before it as it was.
TEST(Mpeg4Xvid, ARecordThatWouldLeadAReadOutsideItIsRefused) {
    // By the case names, offset 22 holds the frame count and 32 starts the four-byte entry
    // offsets; 164 and 168 are the audio part's offset and length, 8 the record size, and bytes
    // 0..3 the tag.
    const DamageCase cases[] = {
        {.name = "40 frames: more than the offset table holds",
         .damage = [](std::vector<uint8_t>& r) { putLe16(r, 22, 40); }},
        {.name = "no frames", .damage = [](std::vector<uint8_t>& r) { putLe16(r, 22, 0); }},
        {.name = "an entry that ends before it begins",
         .damage = [](std::vector<uint8_t>& r) { putLe32(r, 32 + 4 * 4, records::le32(r.data() + 32 + 4 * 3) - 1); }},
        {.name = "the last frame ending beyond the record",
         .damage = [](std::vector<uint8_t>& r) { putLe32(r, 32 + 4 * 31, uint32_t(r.size()) + 4096); }},
        {.name = "an audio part reaching beyond the record",
         .damage =
             [](std::vector<uint8_t>& r) {
                 // Audio starts ten bytes before the record's end but claims 800 bytes.
                 putLe32(r, 164, uint32_t(r.size()) - 10);
                 putLe32(r, 168, 800);
             }},
        {.name = "an audio length that wraps 32 bits",
         .damage =
             [](std::vector<uint8_t>& r) {
                 // 300 + 0xFFFFFF00 wraps to 44 in 32 bits, which an unchecked sum would take as
                 // lying inside the record.
                 putLe32(r, 164, 300);
                 putLe32(r, 168, 0xFFFFFF00u);
             }},
        {.name = "a record size above 1 MB", .damage = [](std::vector<uint8_t>& r) { putLe32(r, 8, (1u << 20) + 1); }},
        {.name = "the tag MPG5", .damage = [](std::vector<uint8_t>& r) { r[3] = '5'; }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mpeg4Rig rig;
        std::vector<uint8_t> record = recordOf(palGroup());
        c.damage(record);
        rig.place(kGroupSector, record);
        // The picture the fresh context holds before the damaged record, to show it is left
        // untouched.
        const std::vector<uint8_t> before(rig.picture().begin(), rig.picture().end());
        EXPECT_EQ(rig.decode(kGroupSector), -1);
        // A size code of -1 and block 0 mean no record is held.
        EXPECT_EQ(rig.context().PictureSizeCode(), -1);
        EXPECT_EQ(rig.context().Mpeg4Block(), 0u);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), rig.picture().begin()));
    }
}

// A refused record is not remembered: the second call reads the drive again, and once the tag is
// put back the same sector decodes and is held.
TEST(Mpeg4Xvid, ARefusedRecordIsReadAgainAtTheNextCall) {
    Mpeg4Rig rig;
    std::vector<uint8_t> record = recordOf(palGroup());
    record[3] = '5';
    rig.place(kGroupSector, record);
    EXPECT_EQ(rig.decode(kGroupSector), -1);
    const size_t reads = rig.readsSoFar();
    EXPECT_EQ(rig.decode(kGroupSector), -1);
    EXPECT_GT(rig.readsSoFar(), reads);
    record[3] = '4';
    rig.place(kGroupSector, record);
    EXPECT_EQ(rig.decode(kGroupSector), 10);
    EXPECT_EQ(rig.context().Mpeg4Block(), kGroupSector);
}

// A stream whose sequence header announces 1280 x 720 in a record that says
// 720 x 576: no entry reaches the decoder, and the group shows nothing.
TEST(Mpeg4Xvid, AStreamOfAnotherSizeThanItsRecordShowsNothing) {
    // The stream is encoded at 1280 x 720, then the record's header is made to say 720 x 576.
    EncodedGroup wide = mpeg4fixtures::encodeMovingPictures({.width = 1280, .height = 720, .frameCount = 3});
    wide.width = 720;
    wide.height = 576;
    Mpeg4Rig rig;
    rig.place(kGroupSector, recordOf(wide));
    EXPECT_EQ(rig.decode(kGroupSector), -1);
    EXPECT_EQ(rig.context().Mpeg4Block(), kGroupSector);  // a sound record: it is held, its frames are not shown
    // Asking for a later frame of the same held record still shows nothing, and the picture stays
    // all zeros.
    rig.context().setMpeg4WantedFrame(3);
    EXPECT_EQ(rig.decode(kGroupSector), -1);
    const auto picture = rig.picture();
    EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](uint8_t b) { return b == 0; }));
}

// The export's audio room is 409,600 bytes: a longer audio part is dropped
// with a trace line, and the frames still decode.
TEST(Mpeg4Xvid, AnExportAudioPartBeyondTheExportsRoomIsDroppedButTheFramesDecode) {
    const std::vector<uint8_t> reference = display_test::ffmpegPictures(palGroup());
    ASSERT_EQ(reference.size(), kPalPictureBytes * 30);
    Mpeg4Rig rig;
    // One byte more than the export's 409,600-byte audio room.
    rig.place(kGroupSector, recordOf(palGroup(), std::vector<uint8_t>(409601, 0x33)));
    TraceLines trace;
    EXPECT_EQ(rig.decode(kGroupSector, display::kMpeg4Export), 10);
    // The trace line names the dropped length.
    EXPECT_NE(trace.text.find("409601"), std::string::npos) << trace.text;
    EXPECT_TRUE(rig.context().exportAudio().empty());
    EXPECT_GE(display_test::psnr(rig.picture(), pictureOf(reference, 1, kPalPictureBytes)), 40.0);
}

// Every frame of the group, stepped one at a time.
std::vector<std::vector<uint8_t>> stepThrough(Mpeg4Rig& rig, int frames) {
    // Stops at the first -1, so a short result shows how far decoding got.
    std::vector<std::vector<uint8_t>> pictures;
    for (int frame = 1; frame <= frames; ++frame) {
        rig.context().setMpeg4WantedFrame(frame);
        if (rig.decode(kGroupSector) == -1) return pictures;
        pictures.emplace_back(rig.picture().begin(), rig.picture().end());
    }
    return pictures;
}

// The groups differ in height and first picture, so each thread's frames can be told apart.
TEST(Mpeg4Xvid, TwoContextsOnTwoThreadsDecodeAsEachAlone) {
    const std::array<EncodedGroup, 2> groups = {
        mpeg4fixtures::encodeMovingPictures({.frameCount = 12}),
        mpeg4fixtures::encodeMovingPictures({.height = 480, .frameCount = 12, .firstPicture = 40}),
    };
    std::array<std::vector<std::vector<uint8_t>>, 2> alone;
    for (size_t i = 0; i < 2; ++i) {
        Mpeg4Rig rig;
        rig.place(kGroupSector, recordOf(groups[i]));
        alone[i] = stepThrough(rig, 12);
        ASSERT_EQ(alone[i].size(), 12u);
    }
    std::array<std::vector<std::vector<uint8_t>>, 2> together;
    {
        // Rigs are created on the heap because Mpeg4Rig cannot be moved.
        std::array<std::unique_ptr<Mpeg4Rig>, 2> rigs;
        for (size_t i = 0; i < 2; ++i) {
            rigs[i] = std::make_unique<Mpeg4Rig>();
            rigs[i]->place(kGroupSector, recordOf(groups[i]));
        }
        // Each thread writes only its own element of together and uses only its own rig; join
        // comes before the results are read.
        std::thread second([&] { together[1] = stepThrough(*rigs[1], 12); });
        together[0] = stepThrough(*rigs[0], 12);
        second.join();
    }
    EXPECT_TRUE(together[0] == alone[0]);
    EXPECT_TRUE(together[1] == alone[1]);
    // The two groups decode differently, so matching results cannot come from both threads showing
    // the same frames.
    EXPECT_FALSE(alone[0] == alone[1]);
}

}  // namespace
