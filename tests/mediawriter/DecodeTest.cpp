// Every picture record the writer puts on a disk or into a recording file is
// read back from the file and judged by djpeg: it decodes cleanly, at the
// size the recording asked for, and its own fields say so too.
#include <gtest/gtest.h>

#include "tests/mediawriter/TestFiles.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"

namespace {

using namespace mediawriter_test;
using mediawriter::Recording;
using mediawriter::RecordingType;
using mediawriter::WrittenRecording;

// Three pictures per block, so 4 pictures make two blocks and 8 make three.
Recording makeRecording(uint16_t width, uint16_t height, uint32_t pictures, bool audio) {
    Recording r;
    r.width = width;
    r.height = height;
    r.pictures = pictures;
    r.audio = audio;
    r.picturesPerBlock = 3;
    return r;
}

// Reads length rounded up to whole sectors; for example, 1000 bytes read 2 sectors. The ASSERT on
// empty blocks returns only from this helper, and the calling test carries on.
void expectPicturesDecode(const std::string& path, const WrittenRecording& written, const TempDir& scratch) {
    ASSERT_FALSE(written.blocks.empty());
    for (const auto& block : written.blocks)
        for (const auto& picture : block.pictures) {
            SCOPED_TRACE("picture at sector " + std::to_string(picture.sector));
            const auto record = readSectors(path, picture.sector, (picture.lengthBytes + 511) / 512);
            // Every record must begin with this fixed six-byte prefix.
            EXPECT_EQ(textAt(record, 0, 6), std::string("\xFF\xD8\xFF\xE0\x00\x3E", 6));
            EXPECT_EQ(u32At(record, 8), picture.lengthBytes);
            // Each record must stay within 82944 bytes.
            EXPECT_LE(picture.lengthBytes, 82944u);
            EXPECT_EQ(u16At(record, 36), picture.width);
            EXPECT_EQ(u16At(record, 38), picture.height);
            const auto judged = decodeWithDjpeg(record, scratch);
            EXPECT_TRUE(judged.clean);
            EXPECT_EQ(judged.width, picture.width);
            EXPECT_EQ(judged.height, picture.height);
        }
}

struct SizeCase {
    uint16_t width;
    uint16_t height;
    bool audio;
};

// Six sizes, mixing audio and silent recordings, go into area 1 of one image. All are finished
// before any is checked, so the later recordings cannot disturb the earlier ones unnoticed.
TEST(WrittenPictures, DefaultDiskPicturesDecodeAtTheirSize) {
    const SizeCase cases[] = {
        {.width = 720, .height = 576, .audio = true},  {.width = 720, .height = 480, .audio = false},
        {.width = 352, .height = 288, .audio = true},  {.width = 352, .height = 240, .audio = false},
        {.width = 704, .height = 288, .audio = false}, {.width = 640, .height = 480, .audio = true},
    };
    TempDir scratch;
    mediawriter::DefaultDiskWriter disk(scratch.file("default.img"));
    std::vector<WrittenRecording> written;
    for (const auto& c : cases) written.push_back(disk.area1().addRecording(makeRecording(c.width, c.height, 4, c.audio)));
    disk.finish();
    for (const auto& w : written) expectPicturesDecode(disk.image().path(), w, scratch);
}

TEST(WrittenPictures, WideDiskPicturesOfEveryChannelDecode) {
    TempDir scratch;
    mediawriter::WideDiskWriter disk(scratch.file("wide.img"));
    Recording r = makeRecording(360, 288, 8, true);
    // Sets bits 0, 2, 5 and 7, so the pictures come from four channels that are not adjacent.
    r.channelMask = 0xA5;
    const auto written = disk.addRecording(r);
    disk.finish();
    expectPicturesDecode(disk.image().path(), written, scratch);
}

TEST(WrittenPictures, RecordingFilePicturesDecode) {
    TempDir scratch;
    const auto plain = mediawriter::writeVodFile(scratch.file("A.VOD"), makeRecording(720, 576, 5, true));
    expectPicturesDecode(scratch.file("A.VOD"), plain, scratch);
    // Written with the nvr option, at a height of 288 and with no audio, to cover the other file
    // layout.
    const auto nvr = mediawriter::writeVodFile(scratch.file("B.VOD"), makeRecording(720, 288, 4, false), {.nvr = true});
    expectPicturesDecode(scratch.file("B.VOD"), nvr, scratch);
}

}  // namespace
