// The entry searches over recordings from the media writer: every picture is
// found by its time, on a disk and in a recording file, as JPEG pictures and
// through the MPEG-4 view's decode; moments between pictures or blocks and
// outside the recording are not held; damaged headers and pictures cost only
// the seconds whose pictures they took.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "storage/EntryTimeSearch.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4FrameDecoder.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "tests/common/CaseNames.h"
#include "tests/storage/ImageFiles.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/VodWriter.h"

namespace {

using mediawriter::Recording;
using mediawriter::WrittenRecording;
using test_names::PrintTo;

constexpr uint64_t kImageBytes = 24ull << 20;
constexpr uint32_t kPerBlock = 10;
constexpr uint32_t kPictures = 30;
constexpr double kSecond = 1.0 / 86400;

Recording oneSecondPictures(bool audio) {
    Recording r;
    r.pictures = kPictures;
    r.picturesPerBlock = kPerBlock;
    r.fps = 1;
    r.audio = audio;
    // A size with a size code: a picture read gives -1 for any other, which ends a search.
    r.width = 352;
    r.height = 288;
    return r;
}

TDateTime momentOf(const TRecTime& t) { return *PackedToDateTime2(t.dateHalf(), t.timeHalf()); }

// Stands in for the MPEG-4 view: it holds no group, so the search reads
// every group itself through its tool and hands the record over, which the
// stand-in keeps as the record decoded last; recording files are the one at `file`.
class FakeMpeg4 final : public Mpeg4FrameDecoder {
public:
    bool holds(const Mpeg4GroupPlace&) const override { return false; }
    int decodeGroup(const Mpeg4GroupPlace& place, std::span<const uint8_t> record, int mode) override {
        ++decodes;
        if (place.file) EXPECT_EQ(place.path, file);
        EXPECT_EQ(mode, 0);
        record_.assign(record.begin(), record.end());
        return record.empty() ? -1 : 0;
    }
    std::span<const uint8_t> Mpeg4BlockHeader() const override { return record_; }
    int decodes = 0;
    std::string file;

private:
    std::vector<uint8_t> record_;
};

struct SearchDisk {
    ScratchDir dir;
    std::string image = dir.file("disk.img");
    std::string vod = dir.file("clip.VOD");
    WrittenRecording written;

    explicit SearchDisk(bool audio) {
        mediawriter::DefaultDiskOptions options;
        options.sizeBytes = kImageBytes;
        mediawriter::DefaultDiskWriter writer(image, options);
        written = writer.area1().addRecording(oneSecondPictures(audio));
        writer.finish();
        mediawriter::writeVodFile(vod, oneSecondPictures(audio));
    }
    TDateTime s() const { return momentOf(written.start); }
    TDateTime e() const { return momentOf(written.end); }
    TDateTime picture(uint32_t i) const { return momentOf(written.blocks[i / kPerBlock].pictures[i % kPerBlock].time); }
    uint32_t items() const { return kPerBlock + (written.blocks[0].audioSector ? 1 : 0); }
    // The first position at which the picture fetch (item = position x items
    // / 300, rounded down) shows picture i: the search's answer for it.
    uint32_t position(uint32_t i) const {
        const uint32_t item = i % kPerBlock + (written.blocks[0].audioSector ? 1 : 0);
        return (item * 300 + items() - 1) / items() + i / kPerBlock * 300;
    }
};

enum class Source { DiskJpeg, DiskMpeg4, FileJpeg, FileMpeg4 };

struct Searcher {
    TNoxTool tool;
    FakeMpeg4 mpeg4;
    std::vector<uint8_t> blockHeader = std::vector<uint8_t>(2060);
    TRecordingFacts facts;

    SecondSearchResult run(const SearchDisk& disk, Source source, TDateTime t) {
        return run(disk, source, disk.s(), disk.e(), t);
    }
    SecondSearchResult run(const SearchDisk& disk, Source source, TDateTime s, TDateTime e, TDateTime t,
                           uint32_t lastSector = 0) {
        const EntrySearchContext context{tool, blockHeader, &mpeg4, facts};
        mpeg4.file = disk.vod;
        const EntrySought sought{.firstSector = disk.written.firstSector(),
                                 .lastSector = lastSector != 0 ? lastSector : disk.written.lastSector(),
                                 .start = s,
                                 .end = e,
                                 .t = t};
        switch (source) {
            case Source::DiskJpeg:
                return SearchDiskEntryTime(context, 0, true, sought);
            case Source::DiskMpeg4:
                return SearchDiskEntryTime(context, 0, false, sought);
            case Source::FileJpeg:
                return SearchFileEntryTime(context, true, disk.vod, sought);
            case Source::FileMpeg4:
                return SearchFileEntryTime(context, false, disk.vod, sought);
        }
        return {};
    }
};

void expectShown(const SecondSearchResult& r, uint32_t position, const std::string& what) {
    EXPECT_EQ(r.found, SecondFound::Picture) << what;
    EXPECT_EQ(r.Position, position) << what;
}

struct SourceCase {
    const char* name;
    Source source;
    bool audio;
};

class EntrySearchSources : public ::testing::TestWithParam<SourceCase> {};

TEST_P(EntrySearchSources, FindEveryPictureAndNoMomentWithoutOne) {
    const SourceCase c = GetParam();
    SearchDisk disk(c.audio);
    DriveList drives(disk.image);
    Searcher searcher;
    for (uint32_t i = 0; i < kPictures; ++i) {
        expectShown(searcher.run(disk, c.source, disk.picture(i)), disk.position(i), "picture " + std::to_string(i));
    }
    // Half a second after a picture, also across a block boundary; before
    // the recording and after it.
    for (const TDateTime t : {disk.picture(4) + 0.5 * kSecond, disk.picture(9) + 0.5 * kSecond,
                              disk.s() - 100 * kSecond, disk.e() + 100 * kSecond}) {
        EXPECT_EQ(searcher.run(disk, c.source, t).found, SecondFound::NotHeld);
    }
    if (c.source == Source::DiskMpeg4 || c.source == Source::FileMpeg4) {
        EXPECT_GT(searcher.mpeg4.decodes, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EntrySearchSources,
                         ::testing::Values(SourceCase{"DiskJpeg", Source::DiskJpeg, false},
                                           SourceCase{"DiskJpegWithAudio", Source::DiskJpeg, true},
                                           SourceCase{"DiskMpeg4", Source::DiskMpeg4, false},
                                           SourceCase{"FileJpegWithAudio", Source::FileJpeg, true},
                                           SourceCase{"FileMpeg4", Source::FileMpeg4, false}),
                         test_names::RowName());

// The row's times only tell which blocks of its claim are the recording's:
// a start earlier or later than the recording's still finds the pictures of
// either side of a block boundary.
TEST(EntrySearch, TheRowsTimesDoNotPlaceThePictures) {
    SearchDisk disk(false);
    DriveList drives(disk.image);
    Searcher searcher;
    for (Source source : {Source::DiskJpeg, Source::DiskMpeg4, Source::FileJpeg, Source::FileMpeg4}) {
        for (const auto& [s, e] :
             {std::pair{disk.s() - 1000 * kSecond, disk.e()}, std::pair{disk.s() + 5 * kSecond, disk.e()}}) {
            for (uint32_t i : {9u, 10u, 17u}) {
                expectShown(searcher.run(disk, source, s, e, disk.picture(i)), disk.position(i),
                            "source " + std::to_string(int(source)) + ", picture " + std::to_string(i));
            }
        }
    }
}

// A row that claims every sector up to the last a 32-bit address names,
// over empty blocks and past the drive's end, and a recording file that goes
// on in zeros: each picture is found among the blocks the recording holds,
// and a moment after them is lost to the claim.
TEST(EntrySearch, AClaimPastTheDataFindsEveryPicture) {
    SearchDisk disk(false);
    std::filesystem::resize_file(disk.vod, std::filesystem::file_size(disk.vod) + (256ull << 20));
    DriveList drives(disk.image);
    Searcher searcher;
    for (Source source : {Source::DiskJpeg, Source::FileJpeg}) {
        for (uint32_t i : {0u, 15u, kPictures - 1}) {
            expectShown(searcher.run(disk, source, disk.s(), disk.e(), disk.picture(i), 0xFFFFFFFF), disk.position(i),
                        "picture " + std::to_string(i));
        }
        EXPECT_EQ(searcher.run(disk, source, disk.s(), disk.e(), disk.e() + kSecond, 0xFFFFFFFF).found,
                  SecondFound::PicturesLost);
    }
}

// Damage to the recording's blocks, in the image: the answer for the first
// picture of each block.
struct BlockDamage {
    const char* name;
    void (*damage)(std::vector<uint8_t>& image, const WrittenRecording& written);
    std::array<SecondFound, 3> answers;
};

uint8_t* headerOf(std::vector<uint8_t>& image, const WrittenRecording& w, size_t block) {
    return image.data() + size_t(w.blocks[block].sector) * 512;
}

void zeroPicture(std::vector<uint8_t>& image, const mediawriter::WrittenPicture& p) {
    std::fill_n(image.data() + size_t(p.sector) * 512, 512, 0);
}

class DamagedEntrySearch : public ::testing::TestWithParam<BlockDamage> {};

TEST_P(DamagedEntrySearch, CostsOnlyTheSecondsItTook) {
    const BlockDamage& c = GetParam();
    SearchDisk disk(false);
    std::vector<uint8_t> image = readImageFile(disk.image);
    c.damage(image, disk.written);
    writeImageFile(disk.image, image);
    DriveList drives(disk.image);
    Searcher searcher;
    for (uint32_t block = 0; block < 3; ++block) {
        const uint32_t i = block * kPerBlock;
        const SecondSearchResult r = searcher.run(disk, Source::DiskJpeg, disk.picture(i));
        EXPECT_EQ(r.found, c.answers[block]) << c.name << ", picture " << i;
        if (r.found == SecondFound::Picture) {
            EXPECT_EQ(r.Position, disk.position(i)) << c.name << ", picture " << i;
        }
    }
}

constexpr SecondFound kShown = SecondFound::Picture;
constexpr SecondFound kLost = SecondFound::PicturesLost;

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedEntrySearch,
    ::testing::Values(
        // The pictures place their block, whatever times its header gives.
        BlockDamage{"BlockTimesFarInTheFuture",
                    [](auto& image, const auto& w) {
                        for (int at : {4, 12}) records::putLe16(headerOf(image, w, 1) + at, 2099);
                    },
                    {kShown, kShown, kShown}},
        BlockDamage{"NoDateInTheHeaders",
                    [](auto& image, const auto& w) {
                        for (size_t b = 0; b < w.blocks.size(); ++b) headerOf(image, w, b)[7] = 13;  // month 13
                    },
                    {kShown, kShown, kShown}},
        BlockDamage{"TheMiddleHeaderZeroed",
                    [](auto& image, const auto& w) { std::fill_n(headerOf(image, w, 1), 2048, 0); },
                    {kShown, kLost, kShown}},
        BlockDamage{"TheFirstHeaderZeroed",
                    [](auto& image, const auto& w) { std::fill_n(headerOf(image, w, 0), 2048, 0); },
                    {kLost, kShown, kShown}},
        BlockDamage{"NoItemsInAnyBlock",
                    [](auto& image, const auto& w) {
                        for (size_t b = 0; b < w.blocks.size(); ++b) records::putLe32(headerOf(image, w, b) + 20, 0);
                    },
                    {kLost, kLost, kLost}},
        // A block's first pictures lost: its first second is, not the next.
        BlockDamage{"TheLastBlocksFirstPicturesZeroed",
                    [](auto& image, const auto& w) {
                        for (size_t p = 0; p < 3; ++p) zeroPicture(image, w.blocks[2].pictures[p]);
                    },
                    {kShown, kShown, kLost}},
        // Of every picture of a block, only the first still reads.
        BlockDamage{"AllButTheFirstPictureOfTheMiddleBlockZeroed",
                    [](auto& image, const auto& w) {
                        for (size_t p = 1; p < kPerBlock; ++p) zeroPicture(image, w.blocks[1].pictures[p]);
                    },
                    {kShown, kShown, kShown}}),
    test_names::RowName());

// Every picture at the recording's start: the seconds after it are no
// longer held. A block whose pictures' times are no date: the conversion error.
TEST(EntrySearch, PictureTimesDecide) {
    SearchDisk disk(false);
    std::vector<uint8_t> image = readImageFile(disk.image);
    for (const auto& b : disk.written.blocks)
        for (const auto& p : b.pictures) disk.written.start.write(image.data() + size_t(p.sector) * 512 + 12);
    writeImageFile(disk.image, image);
    {
        DriveList drives(disk.image);
        Searcher searcher;
        expectShown(searcher.run(disk, Source::DiskJpeg, disk.picture(0)), disk.position(0), "the start");
        EXPECT_EQ(searcher.run(disk, Source::DiskJpeg, disk.picture(15)).found, SecondFound::NotHeld);
    }
    for (const auto& p : disk.written.blocks[1].pictures) image[size_t(p.sector) * 512 + 15] = 0;  // month 0
    writeImageFile(disk.image, image);
    DriveList drives(disk.image);
    Searcher searcher;
    EXPECT_EQ(searcher.run(disk, Source::DiskJpeg, disk.picture(15)).found, SecondFound::NoDate);
}

}  // namespace
