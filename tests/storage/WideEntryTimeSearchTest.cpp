// The binary search inside a wide recording, over an image from the media
// writer: every picture is found by its time, moments between pictures land
// on a neighbour, and damaged blocks, pictures and times end the search
// within its probe cap.
#include <gtest/gtest.h>

#include <vector>

#include "storage/TNoxTool.h"
#include "storage/WideEntryTimeSearch.h"
#include "storage/records/BlockRecords.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/WideDiskWriter.h"

namespace {

using mediawriter::Recording;
using mediawriter::WrittenRecording;

constexpr uint32_t kPerBlock = 10;
constexpr uint32_t kPictures = 40;
constexpr double kSecond = 1.0 / 86400;

TDateTime momentOf(const TRecTime& t) { return *PackedToDateTime2(t.dateHalf(), t.timeHalf()); }

// Four blocks of ten pictures a second apart, each block with its audio record in item 0.
struct WideImage {
    ScratchDir dir;
    std::string image = dir.file("wide.img");
    WrittenRecording written;
    std::unique_ptr<mediawriter::WideDiskWriter> writer;

    WideImage() {
        writer = std::make_unique<mediawriter::WideDiskWriter>(image);
        Recording r;
        r.pictures = kPictures;
        r.picturesPerBlock = kPerBlock;
        r.fps = 1;
        r.audio = true;
        r.width = 360;
        r.height = 288;
        written = writer->addRecording(r);
        writer->finish();
    }
    TDateTime picture(uint32_t i) const { return momentOf(written.blocks[i / kPerBlock].pictures[i % kPerBlock].time); }
    // 250 positions a block; item 0 of every block is the audio record.
    static uint32_t position(uint32_t i) { return (i % kPerBlock + 1) * 250 / (kPerBlock + 1) + i / kPerBlock * 250; }
    uint32_t pictureSector(uint32_t i) const { return written.blocks[i / kPerBlock].pictures[i % kPerBlock].sector; }
    void write(uint64_t byteOffset, std::vector<uint8_t> bytes) { writer->image().writeBytes(byteOffset, bytes); }
};

struct Searcher {
    TNoxTool tool;
    std::vector<uint8_t> header = std::vector<uint8_t>(records::kBlockHeaderBytes);
    TRecordingFacts facts;

    Searcher() { tool.DriveFamily[0] = &storage::kWideDiskFamily; }  // as the probe of a wide disk leaves it
    WideSearchResult run(const WideImage& wide, TDateTime t) {
        return SearchWideEntryTime(tool, facts, header, 0, wide.written.firstSector(), wide.written.lastSector(), t);
    }
};

TEST(WideEntryTimeSearch, FindsEveryPictureAndLandsBesideAMomentBetweenTwo) {
    WideImage wide;
    DriveList drives(wide.image);
    Searcher searcher;
    for (uint32_t i = 0; i < kPictures; ++i) {
        const WideSearchResult r = searcher.run(wide, wide.picture(i));
        ASSERT_FALSE(r.DateError);
        EXPECT_EQ(r.Position, WideImage::position(i)) << "picture " << i;
        EXPECT_LT(r.Probes, kWideSearchProbeCap);
    }
    for (uint32_t i = 0; i + 1 < kPictures; ++i) {
        const WideSearchResult r = searcher.run(wide, wide.picture(i) + 0.5 * kSecond);
        ASSERT_TRUE(r.Position);
        EXPECT_TRUE(*r.Position == WideImage::position(i) || *r.Position == WideImage::position(i + 1))
            << "between pictures " << i << " and " << i + 1 << ": " << *r.Position;
    }
}

TEST(WideEntryTimeSearch, DamageEndsTheSearchWithinItsCap) {
    struct Case {
        const char* name;
        // Damages the image; returns nothing.
        void (*damage)(WideImage&);
        bool position;
        bool dateError = false;
        bool readError = false;
    };
    const Case cases[] = {
        {.name = "every picture unreadable",
         .damage =
             [](WideImage& w) {
                 for (uint32_t i = 0; i < kPictures; ++i) w.write(uint64_t(w.pictureSector(i)) * 512, {0, 0, 0, 0});
             },
         .position = true},
        {.name = "every picture time out of range",
         .damage =
             [](WideImage& w) {
                 for (uint32_t i = 0; i < kPictures; ++i) w.write(uint64_t(w.pictureSector(i)) * 512 + 17, {25});
             },
         .position = true},
        {.name = "a block that lists no items",
         .damage =
             [](WideImage& w) {
                 w.write(uint64_t(w.written.blocks[1].sector) * 512 + 20, {0, 0, 0, 0});
             },
         .position = false,
         .readError = true},
        {.name = "a block header zero-filled",
         .damage =
             [](WideImage& w) {
                 w.write(uint64_t(w.written.blocks[1].sector) * 512, std::vector<uint8_t>(4 * 512, 0));
             },
         .position = false,
         .readError = true},
        {.name = "a picture time in range that is no date",
         .damage =
             [](WideImage& w) {
                 for (uint32_t i = 0; i < kPictures; ++i) w.write(uint64_t(w.pictureSector(i)) * 512 + 15, {0});
             },
         .position = false,
         .dateError = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WideImage wide;
        const TDateTime t = wide.picture(25);
        c.damage(wide);
        DriveList drives(wide.image);
        Searcher searcher;
        const WideSearchResult r = searcher.run(wide, t);
        EXPECT_EQ(r.Position.has_value(), c.position);
        EXPECT_EQ(r.DateError, c.dateError);
        EXPECT_EQ(r.ReadError, c.readError);
        EXPECT_LT(r.Probes, kWideSearchProbeCap);
    }
}

// The probed picture cannot be read: its block's next one is, and counts.
TEST(WideEntryTimeSearch, AnUnreadablePictureGivesWayToTheNextOfItsBlock) {
    WideImage wide;
    for (uint32_t i = 20; i < 25; ++i) wide.write(uint64_t(wide.pictureSector(i)) * 512, {0, 0, 0, 0});
    DriveList drives(wide.image);
    Searcher searcher;
    EXPECT_EQ(searcher.run(wide, wide.picture(25)).Position, WideImage::position(25));
}

}  // namespace
