// The media writer's multiplexed recordings, read back as the viewer reads
// them: every picture of the recording file, through the storage reader and
// PICTOR, gives its camera to the channel-code reader of the type it was
// stamped for, with the live view's numbers and the export's, and shows the
// camera's colour.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

#include "display/MuxReaders.h"
#include "display/PictorImage.h"
#include "storage/MemoryStream.h"
#include "storage/TNoxTool.h"
#include "tools/mediawriter/MultiplexedPicture.h"
#include "tools/mediawriter/PictureSource.h"
#include "tools/mediawriter/VodWriter.h"

namespace {

// One stamp type for the writer, and how many cameras its pictures cycle through.
struct StampCase {
    uint8_t muxType;
    int cameras;
};

constexpr StampCase kStampCases[] = {
    {.muxType = 2, .cameras = 9},
    {.muxType = 3, .cameras = 16},
    {.muxType = 28, .cameras = 4},
    {.muxType = 13, .cameras = 4},
};

// Full and half widths, each at heights of 240 and 288.
constexpr QSize kFieldSizes[] = {{720, 240}, {720, 288}, {352, 240}, {352, 288}};

// Each colour channel may differ by up to 12. For example, a red of 100 against 112 passes, and
// 100 against 113 fails.
bool near(QColor a, mediawriter::Rgb8 b) {
    constexpr int kTolerance = 12;
    return std::abs(a.red() - b.red) <= kTolerance && std::abs(a.green() - b.green) <= kTolerance &&
           std::abs(a.blue() - b.blue) <= kTolerance;
}

TEST(MultiplexedRecording, EveryPictureReadsBackAsItsCamera) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TNoxTool reader;
    for (const StampCase& c : kStampCases) {
        for (const QSize size : kFieldSizes) {
            SCOPED_TRACE("type " + std::to_string(c.muxType) + ", " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            mediawriter::Recording r;
            r.muxType = c.muxType;
            r.width = uint16_t(size.width());
            r.height = uint16_t(size.height());
            r.pictures = uint32_t(c.cameras + 3);  // the first cameras come round again
            // Every case writes to the same file name, so each writeVodFile call writes over the
            // last case's recording before it is read back.
            const std::string path = folder.filePath(QStringLiteral("mux.VOD")).toStdString();
            const mediawriter::WrittenRecording written = mediawriter::writeVodFile(path, r);
            ASSERT_EQ(written.pictureCount(), r.pictures);

            // The index counts pictures across all blocks in the order they were written, because
            // muxCameraOf takes that running index. The check after the loops confirms that every
            // written picture was visited.
            uint32_t index = 0;
            for (const mediawriter::WrittenBlock& block : written.blocks) {
                for (const mediawriter::WrittenPicture& picture : block.pictures) {
                    const int camera = mediawriter::muxCameraOf(r, index++);
                    MemoryStream stream;
                    TRecordingFacts facts;
                    // picture.sector counts 512-byte sectors. It is widened to 64 bits before the
                    // multiply, because a 32-bit product would wrap past 2^23 sectors.
                    EXPECT_NE(reader.ReadFilePicture(stream, path, uint64_t(picture.sector) * 512, facts, storage::kRecordingFileFamily), -1);
                    const QImage decoded = display::decodeWithPictor(stream.bytes());
                    ASSERT_EQ(decoded.size(), size);
                    for (const display::MuxReaderProfile& profile :
                         {display::kMainFormMuxProfile, display::kExportMuxProfile}) {
                        // The channel starts at -77, so a reader that writes nothing fails the
                        // check instead of matching by chance.
                        int channel = -77;
                        display::DecodeMuxChannel(c.muxType, decoded, profile, channel);
                        // The live-view profile and the export profile must both read the same
                        // camera from the same decoded picture.
                        EXPECT_EQ(channel, camera) << "dark limit " << profile.DarkLimit;
                    }
                    // The centre pixel lies outside the code band and must show the colour the
                    // writer gives that camera.
                    EXPECT_TRUE(near(decoded.pixelColor(size.width() / 2, size.height() / 2),
                                     mediawriter::muxCameraColour(camera)))
                        << "camera " << camera;
                }
            }
            EXPECT_EQ(index, r.pictures);
        }
    }
}

TEST(MultiplexedRecording, TheWriterRefusesATypeItCannotStamp) {
    mediawriter::Recording r;
    r.muxType = 1;
    EXPECT_FALSE(mediawriter::stampsMuxType(1));
    // The writer cannot stamp type 1, so building a picture source for it and making picture 0
    // must throw before any picture exists.
    EXPECT_THROW(mediawriter::PictureSource(r).make(0), std::invalid_argument);
}

}  // namespace
