// MPEG-4 recordings as the media writer stores them, read through a real
// decode context: the entry time search finds each group by its time, on a
// disk and in a recording file, and the same address in two recording files
// gives each file's own frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/Mpeg4DecodeContext.h"
#include "storage/EntryTimeSearch.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4GroupReads.h"
#include "storage/TNoxTool.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mpeg4fixtures/Mpeg4Recording.h"

namespace {

using mediawriter::WrittenRecording;

constexpr uint32_t kGroupsPerBlock = 3;
constexpr int kGroups = 7;

// Groups of five frames at five frames a second: a group a second.
mpeg4fixtures::Mpeg4RecordingRequest secondGroups(int firstGroupPicture = 0) {
    return {.start = {2009, 14, 6, 30, 11, 0, 5},
            .groups = kGroups,
            .framesPerGroup = 5,
            .framesPerSecond = 5,
            .audio = false,
            .quantizer = 10,
            .groupsPerBlock = kGroupsPerBlock,
            .firstPicture = firstGroupPicture};
}

TDateTime momentOf(const TRecTime& t) { return *PackedToDateTime2(t.dateHalf(), t.timeHalf()); }

enum class Where { Disk, File };

TEST(Mpeg4Recording, TheEntryTimeSearchFindsEachGroupThroughARealDecodeContext) {
    ScratchDir dir;
    const std::string image = dir.file("disk.img");
    const std::string vod = dir.file("clip.VOD");
    const mediawriter::Recording recording = mpeg4fixtures::mpeg4Recording(secondGroups());
    WrittenRecording written;
    {
        mediawriter::DefaultDiskWriter disk(image, {.sizeBytes = 64ull << 20});
        written = disk.area1().addRecording(recording);
        disk.finish();
    }
    mediawriter::writeVodFile(vod, recording);
    DriveList drives(image);
    for (const Where where : {Where::Disk, Where::File}) {
        SCOPED_TRACE(where == Where::Disk ? "disk" : "recording file");
        TNoxTool tool;
        display::Mpeg4DecodeContext decoding;
        std::vector<uint8_t> header(2060);
        TRecordingFacts facts;
        const EntrySearchContext context{tool, header, &decoding, facts};
        for (int g = 0; g < kGroups; ++g) {
            const auto& block = written.blocks[size_t(g) / kGroupsPerBlock];
            const TDateTime t = momentOf(block.pictures[size_t(g) % kGroupsPerBlock].time);
            const EntrySought sought{.firstSector = written.firstSector(),
                                     .lastSector = written.lastSector(),
                                     .start = momentOf(written.start),
                                     .end = momentOf(written.end),
                                     .t = t};
            const SecondSearchResult found = where == Where::Disk ? SearchDiskEntryTime(context, 0, false, sought)
                                                                  : SearchFileEntryTime(context, false, vod, sought);
            ASSERT_EQ(found.found, SecondFound::Picture) << "group " << g;
            const uint32_t items = uint32_t(block.pictures.size());
            // Groups carry their own sound: item k is group k, whose positions begin at k x 300 / items rounded up.
            const uint32_t item = uint32_t(g) % kGroupsPerBlock;
            EXPECT_EQ(found.Position, (item * 300 + items - 1) / items + g / kGroupsPerBlock * 300) << "group " << g;
        }
        EXPECT_NE(decoding.Mpeg4Block(), 0u);
    }
}

TEST(Mpeg4Recording, TheSameAddressInTwoRecordingFilesGivesEachFilesOwnFrame) {
    ScratchDir dir;
    const std::string first = dir.file("FIRST.VOD");
    const std::string second = dir.file("SECOND.VOD");
    const WrittenRecording written = mediawriter::writeVodFile(first, mpeg4fixtures::mpeg4Recording(secondGroups()));
    mediawriter::writeVodFile(second, mpeg4fixtures::mpeg4Recording(secondGroups(200)));
    // The first group of a file lies right behind its first block header.
    const uint32_t sector = written.blocks[0].pictures[0].sector;

    TNoxTool tool;
    const auto frameOf = [&](display::Mpeg4DecodeContext& decoding, const std::string& path) {
        MemoryStream record;
        EXPECT_EQ(decodeMpeg4GroupAt(tool, decoding, Mpeg4GroupPlace::inFile(path, sector), display::kMpeg4Preview,
                                     record),
                  10);
        return std::vector<uint8_t>(decoding.BmpStream().begin(), decoding.BmpStream().end());
    };
    std::vector<uint8_t> alone[2];
    for (int i = 0; i < 2; ++i) {
        display::Mpeg4DecodeContext decoding;
        alone[i] = frameOf(decoding, i == 0 ? first : second);
    }
    ASSERT_NE(alone[0], alone[1]);
    display::Mpeg4DecodeContext decoding;
    EXPECT_EQ(frameOf(decoding, first), alone[0]);
    EXPECT_EQ(frameOf(decoding, second), alone[1]);
    EXPECT_EQ(frameOf(decoding, first), alone[0]);
}

}  // namespace
