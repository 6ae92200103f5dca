// The entry searches over recordings from the media writer: every picture is
// found by its time, on a disk and in a recording file, as JPEG pictures and
// through the MPEG-4 view's decode; moments between pictures or blocks and
// outside the recording land on a picture; damaged headers end the search.
#include <gtest/gtest.h>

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

constexpr uint64_t kImageBytes = 64ull << 20;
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

    EntrySearchResult run(const SearchDisk& disk, Source source, TDateTime t, uint32_t maxpos = 899) {
        return run(disk, source, disk.s(), disk.e(), t, maxpos);
    }
    EntrySearchResult run(const SearchDisk& disk, Source source, TDateTime s, TDateTime e, TDateTime t,
                          uint32_t maxpos = 899) {
        const EntrySearchContext context{tool, blockHeader, &mpeg4, facts};
        mpeg4.file = disk.vod;
        switch (source) {
        case Source::DiskJpeg: return SearchDiskEntryTime(context, 0, true, maxpos, disk.written.firstSector(), s, e, t);
        case Source::DiskMpeg4:
            return SearchDiskEntryTime(context, 0, false, maxpos, disk.written.firstSector(), s, e, t);
        case Source::FileJpeg: return SearchFileEntryTime(context, true, maxpos, disk.vod, s, e, t);
        case Source::FileMpeg4: return SearchFileEntryTime(context, false, maxpos, disk.vod, s, e, t);
        }
        return {};
    }
};

struct SourceCase {
    const char* name;
    Source source;
    bool audio;
};

class EntrySearchSources : public ::testing::TestWithParam<SourceCase> {};

TEST_P(EntrySearchSources, FindEveryPictureAndLandBetweenAndOutside) {
    const SourceCase c = GetParam();
    SearchDisk disk(c.audio);
    DriveList drives(disk.image);
    Searcher searcher;
    for (uint32_t i = 0; i < kPictures; ++i) {
        const EntrySearchResult r = searcher.run(disk, c.source, disk.picture(i));
        ASSERT_FALSE(r.DateError);
        EXPECT_EQ(r.Position, disk.position(i)) << "picture " << i;
    }
    // Half a second after a picture: the next one, also across a block boundary.
    EXPECT_EQ(searcher.run(disk, c.source, disk.picture(4) + 0.5 * kSecond).Position, disk.position(5));
    EXPECT_EQ(searcher.run(disk, c.source, disk.picture(9) + 0.5 * kSecond).Position, disk.position(10));
    // Before the recording: its first picture; after it: its last.
    EXPECT_EQ(searcher.run(disk, c.source, disk.s() - 100 * kSecond).Position, disk.position(0));
    EXPECT_EQ(searcher.run(disk, c.source, disk.e() + 100 * kSecond).Position, disk.position(kPictures - 1));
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

// A moment between the last picture of a block and the first of the next gives
// the later picture whichever block the first guess lands in: a start moment
// given earlier than the recording's makes the search come from above.
TEST(EntrySearch, AMomentBetweenTwoBlocksGivesTheLaterPictureWhateverTheGuess) {
    SearchDisk disk(false);
    DriveList drives(disk.image);
    Searcher searcher;
    const TDateTime between = disk.picture(9) + 0.5 * kSecond;
    for (Source source : {Source::DiskJpeg, Source::DiskMpeg4, Source::FileJpeg, Source::FileMpeg4}) {
        for (double startShift : {0.0, -100.0, -1000.0, 5.0}) {
            const TDateTime s = disk.s() + startShift * kSecond;
            EXPECT_EQ(searcher.run(disk, source, s, disk.e(), between).Position, disk.position(10))
                << "source " << int(source) << ", start moved by " << startShift << " s";
        }
    }
}

TEST(EntrySearch, TheFileSearchStaysInsideTheFile) {
    SearchDisk disk(false);
    Searcher searcher;
    // maxpos / 300 names the block just past the end of a file of whole blocks.
    const EntrySearchResult r = searcher.run(disk, Source::FileJpeg, disk.e() + 100 * kSecond, 900);
    EXPECT_EQ(r.Position, disk.position(kPictures - 1));
}

TEST(EntrySearch, NoSpanInTheEntryStillSearches) {
    SearchDisk disk(false);
    DriveList drives(disk.image);
    Searcher searcher;
    const EntrySearchResult r = searcher.run(disk, Source::DiskJpeg, disk.s(), disk.s(), disk.picture(17));
    EXPECT_EQ(r.Position, disk.position(17));
}

// Damage to a block header of the recording.
struct HeaderDamage {
    const char* name;
    void (*damage)(std::vector<uint8_t>& image, const WrittenRecording& written);
    bool dateError;
    bool position;
};

uint8_t* headerOf(std::vector<uint8_t>& image, const WrittenRecording& w, size_t block) {
    return image.data() + size_t(w.blocks[block].sector) * 512;
}

class DamagedEntrySearch : public ::testing::TestWithParam<HeaderDamage> {};

TEST_P(DamagedEntrySearch, EndsTheSearch) {
    const HeaderDamage& c = GetParam();
    SearchDisk disk(false);
    std::vector<uint8_t> image = readImageFile(disk.image);
    c.damage(image, disk.written);
    writeImageFile(disk.image, image);
    DriveList drives(disk.image);
    Searcher searcher;
    for (uint32_t i : {0u, 5u, 15u, 29u}) {
        const EntrySearchResult r = searcher.run(disk, Source::DiskJpeg, disk.picture(i));
        EXPECT_EQ(r.DateError, c.dateError) << c.name << " picture " << i;
        EXPECT_EQ(r.Position.has_value(), c.position) << c.name << " picture " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedEntrySearch,
    ::testing::Values(
        HeaderDamage{"BlockTimesFarInTheFuture",
                     [](auto& image, const auto& w) {
                         for (int at : {4, 12}) records::putLe16(headerOf(image, w, 1) + at, 2099);
                     },
                     false, true},
        HeaderDamage{"BlockEndsBeforeItStarts",
                     [](auto& image, const auto& w) {
                         uint8_t* header = headerOf(image, w, 1);
                         const TRecTime start = TRecTime::read({header + 4, 8}).value();
                         TRecTime::read({header + 12, 8}).value().write(header + 4);
                         start.write(header + 12);
                     },
                     false, true},
        HeaderDamage{"AllPicturesAtOneTime",
                     [](auto& image, const auto& w) {
                         for (const auto& b : w.blocks)
                             for (const auto& p : b.pictures) w.start.write(image.data() + size_t(p.sector) * 512 + 12);
                     },
                     false, true},
        HeaderDamage{"NoItemsInAnyBlock",
                     [](auto& image, const auto& w) {
                         for (size_t b = 0; b < w.blocks.size(); ++b) records::putLe32(headerOf(image, w, b) + 20, 0);
                     },
                     false, false},
        HeaderDamage{"NoDateInTheHeaders",
                     [](auto& image, const auto& w) {
                         for (size_t b = 0; b < w.blocks.size(); ++b) headerOf(image, w, b)[7] = 13;  // month 13
                     },
                     true, false}),
    test_names::RowName());

}  // namespace
