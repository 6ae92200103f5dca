// The search inside a wide recording, over an image from the media writer
// and an NVR recording file: every picture is found by its time, moments
// between pictures are not held, and damaged blocks, pictures and times cost
// only the seconds whose pictures they took.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "storage/TNoxTool.h"
#include "storage/WideEntryTimeSearch.h"
#include "storage/records/BlockRecords.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"

namespace {

using mediawriter::Recording;
using mediawriter::WrittenRecording;

constexpr uint32_t kPerBlock = 10;
constexpr uint32_t kPictures = 40;
constexpr double kSecond = 1.0 / 86400;

TDateTime momentOf(const TRecTime& t) { return *PackedToDateTime2(t.dateHalf(), t.timeHalf()); }

// The first position at which the picture fetch (item = position x items /
// positions a block, rounded down) shows picture i: item 0 of every block is
// its audio record.
uint32_t pictureFirstPosition(uint32_t i, uint32_t perBlock) {
    constexpr uint32_t kItems = kPerBlock + 1;
    uint32_t inBlock = 0;
    while (inBlock * kItems / perBlock != i % kPerBlock + 1) ++inBlock;
    return inBlock + i / kPerBlock * perBlock;
}

// Four blocks of ten pictures a second apart, each block with its audio record in item 0.
Recording tenPicturesABlock() {
    Recording r;
    r.pictures = kPictures;
    r.picturesPerBlock = kPerBlock;
    r.fps = 1;
    r.audio = true;
    r.width = 360;
    r.height = 288;
    return r;
}

struct WideImage {
    ScratchDir dir;
    std::string image = dir.file("wide.img");
    WrittenRecording written;
    std::unique_ptr<mediawriter::WideDiskWriter> writer;

    WideImage() {
        writer = std::make_unique<mediawriter::WideDiskWriter>(image);
        written = writer->addRecording(tenPicturesABlock());
        writer->finish();
    }
    TDateTime picture(uint32_t i) const { return momentOf(written.blocks[i / kPerBlock].pictures[i % kPerBlock].time); }
    static uint32_t position(uint32_t i) { return pictureFirstPosition(i, 250); }
    uint32_t pictureSector(uint32_t i) const { return written.blocks[i / kPerBlock].pictures[i % kPerBlock].sector; }
    void write(uint64_t byteOffset, std::vector<uint8_t> bytes) { writer->image().writeBytes(byteOffset, bytes); }
};

struct Searcher {
    TNoxTool tool;
    std::vector<uint8_t> header = std::vector<uint8_t>(records::kBlockHeaderBytes);
    TRecordingFacts facts;

    Searcher() { tool.DriveFamily[0] = &storage::kWideDiskFamily; }  // as the probe of a wide disk leaves it
    SecondSearchResult run(const WideImage& wide, TDateTime t, uint32_t lastSector = 0) {
        return SearchWideEntryTime(tool, facts, header, 0,
                                   {.firstSector = wide.written.firstSector(),
                                    .lastSector = lastSector != 0 ? lastSector : wide.written.lastSector(),
                                    .start = momentOf(wide.written.start),
                                    .end = momentOf(wide.written.end),
                                    .t = t});
    }
};

TEST(WideEntryTimeSearch, FindsEveryPictureAndNoMomentBetweenTwo) {
    WideImage wide;
    DriveList drives(wide.image);
    Searcher searcher;
    for (uint32_t i = 0; i < kPictures; ++i) {
        const SecondSearchResult r = searcher.run(wide, wide.picture(i));
        EXPECT_EQ(r.found, SecondFound::Picture) << "picture " << i;
        EXPECT_EQ(r.Position, WideImage::position(i)) << "picture " << i;
    }
    for (uint32_t i = 0; i + 1 < kPictures; ++i) {
        EXPECT_EQ(searcher.run(wide, wide.picture(i) + 0.5 * kSecond).found, SecondFound::NotHeld)
            << "between pictures " << i << " and " << i + 1;
    }
}

// Block 1 damaged, each time on a fresh image: the answer for a picture of
// each block.
TEST(WideEntryTimeSearch, DamageCostsOnlyTheSecondsItTook) {
    struct Case {
        const char* name;
        void (*damage)(WideImage&);
        std::array<SecondFound, 4> answers;
    };
    constexpr SecondFound kShown = SecondFound::Picture;
    constexpr SecondFound kLost = SecondFound::PicturesLost;
    const Case cases[] = {
        {.name = "every picture unreadable",
         .damage =
             [](WideImage& w) {
                 for (uint32_t i = 0; i < kPictures; ++i) w.write(uint64_t(w.pictureSector(i)) * 512, {0, 0, 0, 0});
             },
         .answers = {kLost, kLost, kLost, kLost}},
        {.name = "every picture time out of range",
         .damage =
             [](WideImage& w) {
                 for (uint32_t i = 0; i < kPictures; ++i) w.write(uint64_t(w.pictureSector(i)) * 512 + 17, {25});
             },
         .answers = {kLost, kLost, kLost, kLost}},
        {.name = "a block that lists no items",
         .damage =
             [](WideImage& w) {
                 w.write(uint64_t(w.written.blocks[1].sector) * 512 + 20, {0, 0, 0, 0});
             },
         .answers = {kShown, kLost, kShown, kShown}},
        {.name = "a block header zero-filled",
         .damage =
             [](WideImage& w) {
                 w.write(uint64_t(w.written.blocks[1].sector) * 512, std::vector<uint8_t>(4 * 512, 0));
             },
         .answers = {kShown, kLost, kShown, kShown}},
        {.name = "a block's pictures unreadable",
         .damage =
             [](WideImage& w) {
                 for (uint32_t i = kPerBlock; i < 2 * kPerBlock; ++i) {
                     w.write(uint64_t(w.pictureSector(i)) * 512, {0, 0, 0, 0});
                 }
             },
         .answers = {kShown, kLost, kShown, kShown}},
        {.name = "picture times in range that are no date",
         .damage =
             [](WideImage& w) {
                 for (uint32_t i = 0; i < kPictures; ++i) w.write(uint64_t(w.pictureSector(i)) * 512 + 15, {0});
             },
         .answers = {SecondFound::NoDate, SecondFound::NoDate, SecondFound::NoDate, SecondFound::NoDate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WideImage wide;
        c.damage(wide);
        DriveList drives(wide.image);
        Searcher searcher;
        for (uint32_t block = 0; block < 4; ++block) {
            const uint32_t i = block * kPerBlock + 5;
            EXPECT_EQ(searcher.run(wide, wide.picture(i)).found, c.answers[block]) << "picture " << i;
        }
    }
}

// The probed picture cannot be read: the nearest that can, on either side, counts.
TEST(WideEntryTimeSearch, AnUnreadablePictureGivesWayToTheNearestOfItsBlock) {
    WideImage wide;
    for (uint32_t i = 20; i < 25; ++i) wide.write(uint64_t(wide.pictureSector(i)) * 512, {0, 0, 0, 0});
    DriveList drives(wide.image);
    Searcher searcher;
    for (uint32_t i : {20u, 24u}) EXPECT_EQ(searcher.run(wide, wide.picture(i)).found, SecondFound::PicturesLost);
    for (uint32_t i : {25u, 26u, 29u}) EXPECT_EQ(searcher.run(wide, wide.picture(i)).Position, WideImage::position(i));
}

// A row claiming every sector up to the last a 32-bit address names: the
// search reads the recording's own blocks, however far the claim goes.
TEST(WideEntryTimeSearch, AClaimOfTheWholeAddressRangeFindsEveryPicture) {
    WideImage wide;
    DriveList drives(wide.image);
    Searcher searcher;
    for (uint32_t i : {0u, 17u, kPictures - 1}) {
        const SecondSearchResult r = searcher.run(wide, wide.picture(i), 0xFFFFFFFF);
        EXPECT_EQ(r.found, SecondFound::Picture) << "picture " << i;
        EXPECT_EQ(r.Position, WideImage::position(i)) << "picture " << i;
    }
}

// The blocks of an NVR recording file: 300 positions a block; a block
// zero-filled, and the file going on in zeros past its blocks.
TEST(WideEntryTimeSearch, AnNvrFilesBlockThatCannotBeReadCostsOnlyItsSeconds) {
    ScratchDir dir;
    const std::string path = dir.file("nvr.VOD");
    const WrittenRecording written = mediawriter::writeVodFile(path, tenPicturesABlock(), {.nvr = true});
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(std::streamoff(written.blocks[1].sector) * 512);
        const std::vector<char> zeros(size_t(records::kBlockSectors) * 512, 0);
        file.write(zeros.data(), std::streamsize(zeros.size()));
    }
    std::filesystem::resize_file(path, std::filesystem::file_size(path) + (256ull << 20));
    TNoxTool tool;
    TRecordingFacts facts;
    std::vector<uint8_t> header(records::kBlockHeaderBytes);
    const auto search = [&](uint32_t i) {
        const TDateTime t = momentOf(written.blocks[i / kPerBlock].pictures[i % kPerBlock].time);
        return SearchWideFileTime(tool, facts, header, path, std::filesystem::file_size(path), momentOf(written.start),
                                  momentOf(written.end), t);
    };
    for (uint32_t i : {0u, 25u, kPictures - 1}) {
        const SecondSearchResult found = search(i);
        EXPECT_EQ(found.found, SecondFound::Picture) << "picture " << i;
        EXPECT_EQ(found.Position, pictureFirstPosition(i, 300)) << "picture " << i;
    }
    EXPECT_EQ(search(15).found, SecondFound::PicturesLost);
}

}  // namespace
