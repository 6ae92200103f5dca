// The rules of the snapshot and the export dialog without a form: the
// snapshot's compositions and names, the clipboard text, the launch rules,
// the prefix and number rules, the clearing of a picture folder, the
// previews' tables, the search by date and time, and the dialog's layout.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "display/JpegPicture.h"
#include "display/TimeOverlay.h"
#include "export/OutputKinds.h"
#include "export/sinks/ClearJpgFolder.h"
#include "export/stages/Composition.h"
#include "export/SnapshotJpeg.h"
#include "shell/export/ExportDialogFamilies.h"
#include "shell/export/ExportDialogLayout.h"
#include "shell/export/ExportLaunchRules.h"
#include "shell/export/ExportNaming.h"
#include "shell/export/ListClipboardText.h"
#include "shell/export/PreviewPlans.h"
#include "shell/export/SnapshotComposer.h"
#include "shell/export/PositionTimeSearch.h"
#include "storage/RecorderMoments.h"
#include "tests/storage/DjpegJudge.h"
#include "ui/ClassLibraryError.h"

namespace {

using shell::ListedRecording;
using shell::RecordingListKind;

// --- Snapshot ----------------------------------------------------------------------------------

// The pictures a snapshot is composed from, each telling its parts apart by
// colour: a picture's four quarters (a four-picture record's pictures 1 to
// 4 take the quarters' colours in turn), a display channel bitmap's colour
// below the twelve red rows at its top, the split view's own colour.
const QColor kQuarterColours[4] = {QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200), QColor(200, 200, 40)};
// A pure red band is painted over the top 12 rows of every channel bitmap, so a check at a
// picture's top edge tells a crop that drops those rows from one that keeps them.
const QColor kChannelTop(255, 0, 0);
// Fills the whole 1080 x 720 split bitmap, so any case showing this colour drew from the split
// view rather than from a record or a channel bitmap.
const QColor kSplitColour(200, 40, 200);

// Each of the 16 channel bitmaps gets its own green level, rising by 10 per index: index 0 is (20,
// 60, 160) and index 2 is (20, 80, 160).
QColor channelColour(int index) { return QColor(20, 60 + 10 * index, 160); }

// Paints the four quarters in kQuarterColours order: top left, top right, bottom left, bottom
// right.
QImage quarters(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    QPainter painter(&picture);
    painter.fillRect(0, 0, w, h, kQuarterColours[0]);
    // The right and bottom quarters take the size minus the integer half, so an odd size gives
    // them the extra column or row: a width of 721 splits 360 and 361.
    painter.fillRect(w, 0, size.width() - w, h, kQuarterColours[1]);
    painter.fillRect(0, h, w, size.height() - h, kQuarterColours[2]);
    painter.fillRect(w, h, size.width() - w, size.height() - h, kQuarterColours[3]);
    return picture;
}

// Returns a picture of one colour, used as a channel bitmap, the split view, or one picture of a
// four-picture record.
QImage filled(QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A point of the saved picture, as fractions of its width and height, and
// the colour it must show.
struct ShownAt {
    // Fractions in 0 to 1 of the picture's width and height; the check scales them to pixels and
    // clamps them to the last pixel, so 1.0 and 0.0 stay inside.
    QPointF at;
    QColor colour;
};

// A whole four-way picture, or the mosaic of a four-picture record.
const std::vector<ShownAt> kAllQuarters = {{{0.25, 0.25}, kQuarterColours[0]},
                                           {{0.75, 0.25}, kQuarterColours[1]},
                                           {{0.25, 0.75}, kQuarterColours[2]},
                                           {{0.75, 0.75}, kQuarterColours[3]}};

// A single check at the picture's centre, for cases whose whole picture comes from one source.
std::vector<ShownAt> oneColour(QColor colour) { return {{{0.5, 0.5}, colour}}; }

// A display channel bitmap's camera: without its red top rows, or with them.
std::vector<ShownAt> channelCut(int index) {
    // A cut camera shows its own colour even at row 0, because the red band has been cropped away;
    // `index` is zero-based, so camera 3 is index 2.
    return {{{0.5, 0.5}, channelColour(index)}, {{0.5, 0.0}, channelColour(index)}};
}
// A whole camera keeps its red band, so row 0 must be red and the centre must be the channel
// colour.
std::vector<ShownAt> channelWhole(int index) { return {{{0.5, 0.5}, channelColour(index)}, {{0.5, 0.0}, kChannelTop}}; }

// One snapshot case: the family and choice give the plan, `saved` and `overlay` are what that plan
// must say, and `shown` is what the composed picture must show.
struct ShotCase {
    const char* name;
    // The export row of the recording's family, which plans its snapshots.
    const shell::ExportDialogFamily* family = &shell::kDefaultDiskExport;
    // Designated fields left out of the choice keep the ShotChoice defaults, so each case sets
    // only the fields its rule depends on.
    shell::ShotChoice choice;
    // An empty size means the plan keeps the record unscaled, and composition must then yield a
    // null picture.
    QSize saved;  // empty: the record is saved as read
    // Only compared with the plan; the composition in the test is given empty overlay options, so
    // no titles are drawn.
    bool overlay;
    // Must not be empty for any case that saves a picture; the test asserts this before checking
    // the points.
    std::vector<ShownAt> shown{};
};

// Camera numbers start at 1 and channel bitmaps at 0, so a case for camera n expects channel
// bitmap n-1: wide camera 3 shows channelCut(2), and 5802 camera 2 shows channelWhole(1).
const ShotCase kShotCases[] = {
    {.name = "a wide disk's camera 3 of a PAL field picture",
     .family = &shell::kWideDiskExport,
     .choice = {.selChannel = 3, .sizeCode = 14},
     .saved = {352, 288},
     .overlay = false,
     .shown = channelCut(2)},
    {.name = "a multiplexed picture's camera 3 of size 6",
     .choice = {.muxType = 2, .selChannel = 3, .sizeCode = 6},
     .saved = {720, 576},
     .overlay = false,
     .shown = channelCut(2)},
    {.name = "a wide disk's split view",
     .family = &shell::kWideDiskExport,
     .choice = {.sizeCode = 4},
     .saved = {1080, 720},
     .overlay = false,
     .shown = oneColour(kSplitColour)},
    {.name = "a 5802 disk with all cameras",
     .family = &shell::kDisk5802Export,
     .choice = {.sizeCode = 17},
     .saved = {1408, 1088},
     .overlay = false,
     .shown = oneColour(kSplitColour)},
    {.name = "a 5802 camera of size 18",
     .family = &shell::kDisk5802Export,
     .choice = {.selChannel = 2, .sizeCode = 18},
     .saved = {704, 224},
     .overlay = false,
     .shown = channelWhole(1)},
    {.name = "four-way split, all cameras, size 7",
     .choice = {.recordFormat = 1, .sizeCode = 7},
     .saved = {720, 480},
     .overlay = true,
     .shown = kAllQuarters},
    {.name = "four-way split, camera 2, size 9",
     .choice = {.selChannel = 2, .recordFormat = 1, .sizeCode = 9},
     .saved = {360, 240},
     .overlay = true,
     .shown = oneColour(kQuarterColours[1])},
    {.name = "four-way split, camera 3, size 9",
     .choice = {.selChannel = 3, .recordFormat = 1, .sizeCode = 9},
     .saved = {360, 240},
     .overlay = true,
     .shown = oneColour(kQuarterColours[2])},
    {.name = "four-way split, camera 4, size 8",
     .choice = {.selChannel = 4, .pictureModeFlag = 1, .sizeCode = 8},
     .saved = {352, 288},
     .overlay = true,
     .shown = oneColour(kQuarterColours[3])},
    {.name = "a camera beyond the four quarters saves the whole picture",
     .choice = {.selChannel = 7, .recordFormat = 1, .sizeCode = 10},
     .saved = {720, 576},
     .overlay = true,
     .shown = kAllQuarters},
    {.name = "split layout 5, camera 1 is the wide upper half",
     .choice = {.selChannel = 1, .recordFormat = 4, .pictureModeFlag = 1, .sizeCode = 10, .splitLayout = 5},
     .saved = {720, 576},
     .overlay = true,
     .shown = {{{0.25, 0.5}, kQuarterColours[0]}, {{0.75, 0.5}, kQuarterColours[1]}}},
    {.name = "split layout 7 has no camera 3: the whole picture",
     .choice = {.selChannel = 3, .recordFormat = 4, .pictureModeFlag = 1, .sizeCode = 9, .splitLayout = 7},
     .saved = {720, 480},
     .overlay = true,
     .shown = kAllQuarters},
    {.name = "a default-format picture of size 4",
     .choice = {.sizeCode = 4},
     .saved = {720, 480},
     .overlay = true,
     .shown = kAllQuarters},
    {.name = "a size without a row saves the record as read", .choice = {.sizeCode = 9}, .saved = {}, .overlay = true},
    {.name = "four pictures in a record, all cameras, size 7",
     .choice = {.recordFormat = 3, .sizeCode = 7},
     .saved = {352, 240},
     .overlay = true,
     .shown = kAllQuarters},
    {.name = "four pictures in a record, camera 6 is picture 4",
     .choice = {.selChannel = 6, .recordFormat = 3, .sizeCode = 10},
     .saved = {720, 576},
     .overlay = true,
     .shown = oneColour(kQuarterColours[3])},
    {.name = "an MPEG-4 group of 352 x 240, all cameras: height doubled",
     .choice = {.recordFormat = 8, .mpeg4Frame = {352, 240}},
     .saved = {352, 480},
     .overlay = false,
     .shown = kAllQuarters},
    {.name = "an MPEG-4 group of 720 x 576, camera 2: a quarter",
     .choice = {.selChannel = 2, .recordFormat = 8, .mpeg4Frame = {720, 576}},
     .saved = {360, 288},
     .overlay = false,
     .shown = oneColour(kQuarterColours[1])},
    {.name = "an MPEG-4 group claiming a huge frame composes nothing",
     .choice = {.recordFormat = 8, .mpeg4Frame = {65535, 65535}},
     .saved = {},
     .overlay = false},
};

// XOR of the bytes in [from, to); it is 0 for an empty range, and `to` must not exceed
// bytes.size(), since indexing is unchecked.
uint8_t xorOf(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    uint8_t x = 0;
    for (size_t i = from; i < to; ++i) x ^= bytes[i];
    return x;
}

// Colours match when each of red, green and blue differs by at most 12, so (200, 40, 40) matches
// (210, 50, 30); alpha is ignored.
bool near(QColor a, QColor b) {
    constexpr int kTolerance = 12;
    return std::abs(a.red() - b.red()) <= kTolerance && std::abs(a.green() - b.green()) <= kTolerance &&
           std::abs(a.blue() - b.blue()) <= kTolerance;
}

// The sources of every kind at once, as the main form holds them: the
// record's pictures at its size code's size, the display's bitmaps, the
// MPEG-4 frame.
struct ShotPictures {
    // Builds every kind of source for a choice at once, so a plan that draws from the wrong kind
    // shows the wrong colour instead of failing to find a picture.
    explicit ShotPictures(const shell::ShotChoice& choice) {
        // Sixteen channel bitmaps of 720 x 576, each in its own colour with the red band over its
        // top 12 rows.
        for (int i = 0; i < 16; ++i) {
            channels[size_t(i)] = filled({720, 576}, channelColour(i));
            QPainter(&channels[size_t(i)]).fillRect(0, 0, 720, 12, kChannelTop);
        }
        split = filled({1080, 720}, kSplitColour);
        // A code of another disk family draws from the display's bitmaps instead.
        const QSize recorded = exporting::recordedSize(choice.sizeCode).isEmpty()
                                   ? QSize(720, 576)
                                   : exporting::recordedSize(choice.sizeCode);
        // Only record format 3 counts as four pictures in a record here; every other format gets
        // one four-quarter picture.
        const bool fourPictures = choice.recordFormat == 3;
        // A four-picture record's pictures are taken as large as any crop of them reaches.
        record = [recorded, fourPictures](int k) {
            if (!fourPictures) return quarters(recorded);
            return filled({352, recorded.height()}, kQuarterColours[std::clamp(k, 1, 4) - 1]);
        };
        // A null frame when there is no MPEG-4 size or it is wider than 720, so the 65535 x 65535
        // case has nothing to compose from.
        mpeg4 = choice.mpeg4Frame.isEmpty() || choice.mpeg4Frame.width() > 720 ? QImage() : quarters(choice.mpeg4Frame);
    }
    // The channel and split sources are pointers into this object, so the ShotPictures must
    // outlive every use of the returned sources.
    shell::ShotSources sources() const {
        return {.record = record, .channelBitmaps = &channels, .splitBitmap = &split, .mpeg4Frame = mpeg4};
    }

    std::array<QImage, 16> channels;
    QImage split;
    // Takes the picture's index within the record; only the four-picture form depends on it.
    std::function<QImage(int)> record;
    QImage mpeg4;
};

// Each case's picture at its size, made of the parts of its sources, and the
// file made of it: djpeg opens it at that size, and the check bytes are the
// XORs of the time and of the rest.
TEST(Snapshot, EachCaseSavesItsSize) {
    // Working folder for the djpeg runs of all cases.
    const ScratchDir scratch;
    // A record whose first segment reaches over the new picture's start-of-image, as the recorders' do.
    std::vector<uint8_t> record(1024, 0);
    // Writes the six leading bytes of the record that the assembled file is built on, as the
    // comment above describes.
    for (const auto& [at, byte] : {std::pair{0, 0xFF}, {1, 0xD8}, {2, 0xFF}, {3, 0xE0}, {4, 0x00}, {5, 0x3E}}) {
        record[size_t(at)] = uint8_t(byte);
    }
    // Gives bytes 12 to 19 the values 84, 91, ... 133, whose XOR is 0xF8, so the time check byte
    // is tested on a non-zero result.
    for (size_t i = 12; i < 20; ++i) record[i] = uint8_t(i * 7);
    // All cases run in one test; SCOPED_TRACE labels each failure with the case's name.
    for (const ShotCase& c : kShotCases) {
        SCOPED_TRACE(c.name);
        // The family's row plans the snapshot; every case here expects a plan, including those
        // that compose nothing.
        const std::optional<shell::ShotPlan> plan = c.family->planSnapshot(c.choice);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->output, c.saved);
        EXPECT_EQ(plan->overlay, c.overlay);
        const ShotPictures pictures(c.choice);
        // The empty overlay options mean no titles or times are drawn, so the checked points show
        // only the sources' colours.
        const QImage picture = shell::composeSnapshot(*plan, pictures.sources(), {});
        // An empty saved size must leave the picture null, and there is then no file to assemble
        // or decode.
        if (c.saved.isEmpty()) {
            EXPECT_TRUE(picture.isNull());
            continue;
        }
        EXPECT_EQ(picture.size(), c.saved);
        ASSERT_FALSE(c.shown.empty());
        for (const ShownAt& shown : c.shown) {
            // Scales the fraction and clamps to the last pixel: (0.5, 0.0) on 352 x 288 checks
            // (176, 0), and 1.0 would check the last column.
            const QPoint at(std::min(int(shown.at.x() * picture.width()), picture.width() - 1),
                            std::min(int(shown.at.y() * picture.height()), picture.height() - 1));
            EXPECT_TRUE(near(picture.pixelColor(at), shown.colour))
                << "at " << at.x() << ", " << at.y() << ": " << picture.pixelColor(at).name().toStdString() << " for "
                << shown.colour.name().toStdString();
        }
        // The file is built from the record, the encoded picture and the plan's lead, so the
        // checks below cover how the parts are joined.
        const std::vector<uint8_t> file =
            exporting::assembleSnapshotJpeg(record, display::JpegPicture::encode(picture), plan->lead);
        // Byte 6 must be the XOR of bytes 12 to 19 and byte 7 the XOR of everything from byte 64
        // on.
        EXPECT_EQ(file[6], xorOf(file, 12, 20));
        EXPECT_EQ(file[7], xorOf(file, 64, file.size()));
        // The assembled file must decode cleanly in djpeg, at the size the plan chose.
        const DjpegResult judged = decodeWithDjpeg(file, scratch);
        EXPECT_TRUE(judged.clean);
        EXPECT_EQ(QSize(judged.width, judged.height), c.saved);
    }
}

// The 5802 split view with the overlay on: each camera's title in the
// light colour at its place left of and above its cell's corner, with its
// black shadow one pixel right of it and one below (the offset at which the
// light strokes, moved, fall most often on dark ones).
TEST(Snapshot, The5802TitlesStandWithTheirShadowsBelowRight) {
    // The 5802 all-cameras code 17 plans a 1408 x 1088 split picture.
    const std::optional<shell::ShotPlan> plan = shell::kDisk5802Export.planSnapshot({.sizeCode = 17});
    ASSERT_TRUE(plan);
    // A mid-grey background, so the light test (every channel above 190) and the dark test (every
    // channel below 60) each pick out only the title's strokes or its shadow.
    const QImage split = filled({1408, 1088}, QColor(128, 128, 128));
    std::array<QString, 16> titles;
    // Titles CAM01 to CAM16, each number padded to two digits.
    for (size_t i = 0; i < titles.size(); ++i) titles[i] = QStringLiteral("CAM%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    const QImage picture = shell::composeSnapshot(
        *plan, {.splitBitmap = &split}, {.osdOn = true, .titles = &titles, .font = shell::savedPictureFont()});
    ASSERT_EQ(picture.size(), QSize(1408, 1088));
    // A pixel counts as light when its smallest channel is above 190, and as dark when its largest
    // channel is below 60.
    const auto lightAt = [&](QPoint p) {
        return std::min({qRed(picture.pixel(p)), qGreen(picture.pixel(p)), qBlue(picture.pixel(p))}) > 190;
    };
    const auto darkAt = [&](QPoint p) {
        return std::max({qRed(picture.pixel(p)), qGreen(picture.pixel(p)), qBlue(picture.pixel(p))}) < 60;
    };
    // Checks the top-left cell, an inner cell and the bottom-right cell of the 4 x 4 grid.
    for (const int i : {0, 5, 15}) {
        SCOPED_TRACE(i);
        // A title's place is 60 px left of and 13 px above its cell's bottom-right corner; cells
        // are 352 x 272, so cell 5 (column 1, row 1) gives (704 - 60, 544 - 13) = (644, 531).
        const QPoint place((i % 4 + 1) * 1408 / 4 - 60, (i / 4 + 1) * 1088 / 4 - 13);
        // Searches a 120 x 50 box that starts 10 px above and left of the place, wide enough to
        // hold the whole title.
        const QRect around(place - QPoint(10, 10), QSize(120, 50));
        QRect lit;
        std::vector<QPoint> strokes;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                if (!lightAt({x, y})) continue;
                // Grows the bounding box of the light pixels one pixel at a time; a default QRect
                // is null, so the first pixel becomes the box.
                lit |= QRect(x, y, 1, 1);
                strokes.emplace_back(x, y);
            }
        }
        // At least 21 light pixels, so a title was actually drawn in the box.
        ASSERT_GT(strokes.size(), 20u);
        // The title's light strokes must start within 6 px right of the place and within 16 px
        // below it.
        EXPECT_GE(lit.left(), place.x());
        EXPECT_LT(lit.left(), place.x() + 6);
        EXPECT_GE(lit.top(), place.y());
        EXPECT_LT(lit.top(), place.y() + 16);
        QPoint best;
        size_t bestCount = 0;
        // Tries each shift from -3 to 3 on both axes and counts the light pixels whose shifted
        // neighbour is dark; with a strict greater-than, a tie keeps the first shift tried, and
        // (1, 1) must win.
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const size_t count = size_t(std::count_if(strokes.begin(), strokes.end(),
                                                          [&](QPoint p) { return darkAt(p + QPoint(dx, dy)); }));
                if (count > bestCount) {
                    bestCount = count;
                    best = QPoint(dx, dy);
                }
            }
        }
        EXPECT_EQ(best, QPoint(1, 1));
    }
}

TEST(Snapshot, AnOtherRecordingFormatMakesNoSnapshot) {
    // Record format 5 has no snapshot plan. Format 8 plans from the MPEG-4 frame, and its lead is
    // JpegApp0.
    EXPECT_FALSE(shell::kDefaultDiskExport.planSnapshot({.recordFormat = 5, .sizeCode = 4}));
    EXPECT_EQ(shell::kDefaultDiskExport.planSnapshot({.recordFormat = 8, .mpeg4Frame = {720, 576}})->lead,
              exporting::SnapshotLead::JpegApp0);
}

// The crop of a default-format size-4 picture: columns 2 to 705 and rows 12
// to 239 fill the 720 x 480 picture, so a marker at (2, 12) lands in the corner.
TEST(Snapshot, ADefaultPictureIsCroppedFromItsTwelfthRow) {
    // A black 720 x 240 decoded field with a white 8 x 8 block at columns 2 to 9 and rows 12 to
    // 19, the crop's first column and first row.
    QImage decoded(720, 240, QImage::Format_RGB32);
    decoded.fill(Qt::black);
    for (int y = 12; y < 20; ++y) {
        for (int x = 2; x < 10; ++x) decoded.setPixelColor(x, y, Qt::white);
    }
    // Size code 4 of the default disk plans a 720 x 480 picture from the decoded field.
    const shell::ShotPlan plan = *shell::kDefaultDiskExport.planSnapshot({.sizeCode = 4});
    const QImage picture = shell::composeSnapshot(plan, {.record = [&](int) { return decoded; }}, {});
    // Rows 12 to 239 are stretched to 480 rows and columns 2 to 705 to 720, so the block fills
    // about the top-left 16 x 16 and (3, 3) is white while (40, 40) is black.
    EXPECT_GT(qGray(picture.pixel(3, 3)), 200);
    EXPECT_LT(qGray(picture.pixel(40, 40)), 50);
}

TEST(Snapshot, Names) {
    // The time fields as the name reads them: the year in bytes 12 and 13, low byte first, then
    // day, month, minute and hour in bytes 14 to 17, and the second in byte 19.
    std::vector<uint8_t> record(64, 0);
    record[12] = 2007 & 0xFF;
    record[13] = 2007 >> 8;
    record[14] = 25;  // day
    record[15] = 12;  // month
    record[16] = 59;  // minute
    record[17] = 23;  // hour
    record[19] = 5;   // second
    struct NumberCase {
        int32_t shotNumber;
        const char* name;
        int32_t next;
    };
    // The name is year, month and day, then hour, minute and second, then a three-digit shot
    // number; shot number 999 gives _001 and a next number of 2.
    for (const NumberCase& c : {NumberCase{.shotNumber = 1, .name = "20071225_235905_001", .next = 2},
                                NumberCase{.shotNumber = 7, .name = "20071225_235905_007", .next = 8},
                                NumberCase{.shotNumber = 123, .name = "20071225_235905_123", .next = 124},
                                NumberCase{.shotNumber = 999, .name = "20071225_235905_001", .next = 2}}) {
        EXPECT_EQ(shell::snapshotDefaultName(record, c.shotNumber).toStdString(), c.name);
        EXPECT_EQ(shell::snapshotNumber(c.shotNumber) + 1, c.next);
    }
    struct FileCase {
        const char* chosen;
        const char* saved;
    };
    // In these cases only a name ending in .jpg or .bmp is kept as it is; any other name, .jpeg
    // included, gets .jpg appended.
    for (const FileCase& c : {FileCase{.chosen = "pic", .saved = "pic.jpg"},
                              FileCase{.chosen = "photo.bmp", .saved = "photo.bmp"},
                              FileCase{.chosen = "pic.jpeg", .saved = "pic.jpeg.jpg"},
                              FileCase{.chosen = "a.b", .saved = "a.b.jpg"},
                              FileCase{.chosen = "/shots/x.jpg", .saved = "/shots/x.jpg"}}) {
        EXPECT_EQ(shell::snapshotFileName(QString::fromLatin1(c.chosen)).toStdString(), c.saved);
    }
    // A 19-byte record is too short to reach byte 19, where the second is read, so no name is
    // made.
    EXPECT_TRUE(shell::snapshotDefaultName(std::vector<uint8_t>(19, 0), 1).isEmpty());
}

// --- The list to the clipboard -----------------------------------------------------------------

ListedRecording fileOf(uint64_t bytes) { return {.start = {2006, 7, 3, 5, 9, 0, 3}, .fileBytes = bytes}; }

// The third argument picks the date order: standard 2 writes 07/03/2006 and standard 1 writes
// 03/07/2006 for the same time. An empty list gives an empty string, with no header.
TEST(ListClipboard, TextsAsTheListsShowThem) {
    const ListedRecording entry{.start = {2006, 7, 3, 5, 9, 0, 3}, .end = {2006, 7, 3, 6, 9, 0, 4}};
    EXPECT_EQ(shell::ListClipboardText(RecordingListKind::DiskEntries, std::vector<ListedRecording>{}, 2), QString());
    EXPECT_EQ(shell::ListClipboardText(RecordingListKind::DiskEntries, std::vector{entry}, 2),
              QStringLiteral("\tStart Time\t\t\tEnd Time\t\t\r\n"
                             "0001\t07/03/2006  09:05:03\t\t07/03/2006  09:06:04\t\r\n"));
    EXPECT_EQ(shell::ListClipboardText(RecordingListKind::DiskEntries, std::vector{entry}, 1),
              QStringLiteral("\tStart Time\t\t\tEnd Time\t\t\r\n"
                             "0001\t03/07/2006  09:05:03\t\t03/07/2006  09:06:04\t\r\n"));
    // File sizes are whole MB rounded down: 5 x 1048576 bytes shows 5 MB, and 1048575 bytes shows
    // 0 MB.
    EXPECT_EQ(shell::ListClipboardText(RecordingListKind::Files, std::vector{fileOf(5 * 1048576), fileOf(1048575)}, 2),
              QStringLiteral("\tStart Time\t\t\tSize-MB\t\r\n"
                             "0001\t07/03/2006  09:05:03\t\t5 MB\t\r\n"
                             "0002\t07/03/2006  09:05:03\t\t0 MB\t\r\n"));
    // The alarm's year is counted from 2000, so 6 shows 2006; channel 4 prints as CH 04 and event
    // 3 as Motion.
    const ListedRecording alarm{.start2000 = {6, 3, 7, 0, 9, 5, 3, 0}, .alarmChannel = 4, .alarmEvent = 3};
    EXPECT_EQ(shell::ListClipboardText(RecordingListKind::Alarms5802, std::vector{alarm}, 2),
              QStringLiteral("\tStart Time\t\t\tStatus\t\r\n"
                             "0001\t07/03/2006  09:05:03\t\tCH 04 Motion\t\r\n"));
}

// Row numbers are padded to four digits but not cut: row 10 is 0010 and row 10000 is 10000.
TEST(ListClipboard, RowNumbersHaveAtLeastFourDigits) {
    const std::vector<ListedRecording> rows(10000, fileOf(0));
    const QStringList lines = shell::ListClipboardText(RecordingListKind::Files, rows, 2).split(QStringLiteral("\r\n"));
    // Splitting on CRLF gives the header, 10000 rows, and an empty string after the final CRLF.
    ASSERT_EQ(lines.size(), 10002);  // header, rows, and the empty text after the last line end
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0001\t")));
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("0010\t")));
    EXPECT_TRUE(lines[10000].startsWith(QStringLiteral("10000\t")));
}

// --- Launch rules --------------------------------------------------------------------------------

TEST(ExportLaunch, TheChosenCameraIsTestedByItsBitModulo32) {
    // The camera tests bit (selChannel - 1) taken modulo 32: camera 3 tests bit 2, and camera 0
    // wraps to bit 31, which is why 0x80000000 counts as recorded and 0xFFFF does not.
    struct Case {
        uint32_t mask;
        int32_t selChannel;
        bool recorded;
    };
    for (const Case& c : {Case{.mask = 0x0004, .selChannel = 3, .recorded = true},
                          Case{.mask = 0x0004, .selChannel = 2, .recorded = false},
                          Case{.mask = 0xFFFF, .selChannel = 0, .recorded = false},  // all cameras on a 5802 disk
                          Case{.mask = 0x80000000u, .selChannel = 0, .recorded = true},
                          Case{.mask = 0x00FF, .selChannel = 8, .recorded = true},
                          Case{.mask = 0x00FF, .selChannel = 9, .recorded = false}}) {
        EXPECT_EQ(shell::channelRecorded(c.mask, c.selChannel), c.recorded) << c.mask << " " << c.selChannel;
    }
}

// A trailing .avi, in any case, is kept in the file name and dropped from the batch folder; any
// other extension has .avi appended and stays in the folder name.
TEST(ExportLaunch, ExportAllNames) {
    struct Case {
        const char* chosen;
        const char* file;
        const char* batchFolder;
    };
    for (const Case& c : {Case{.chosen = "/v/trip", .file = "/v/trip.avi", .batchFolder = "/v/trip"},
                          Case{.chosen = "/v/trip.avi", .file = "/v/trip.avi", .batchFolder = "/v/trip"},
                          Case{.chosen = "/v/TRIP.AVI", .file = "/v/TRIP.AVI", .batchFolder = "/v/TRIP"},
                          Case{.chosen = "/v/trip.mp4", .file = "/v/trip.mp4.avi", .batchFolder = "/v/trip.mp4"}}) {
        const shell::BatchName name = shell::exportAllName(QString::fromLatin1(c.chosen));
        EXPECT_EQ(name.fileName.toStdString(), c.file);
        EXPECT_EQ(name.batchFolder.toStdString(), c.batchFolder);
    }
}

// --- Prefixes, numbers and the picture folder ----------------------------------------------------

void touch(const QString& path) {
    // A failed ASSERT here returns from this helper only, and the test that called it goes on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Each prefix must be accepted or rejected the same way by isSafePrefix and by exportBase, which
// returns a base only for an accepted prefix.
TEST(ExportNaming, APrefixMustBeOneNameInsideTheFolder) {
    struct Case {
        const char* name;
        QString prefix;
        bool safe;
    };
    // 200 characters pass and 300 do not; "trip..1" passes, since only a prefix that is exactly
    // "." or ".." is rejected as such in these cases.
    const Case cases[] = {
        {.name = "empty", .prefix = QString(), .safe = false},
        {.name = "dot", .prefix = QStringLiteral("."), .safe = false},
        {.name = "dot dot", .prefix = QStringLiteral(".."), .safe = false},
        {.name = "a folder inside", .prefix = QStringLiteral("a/b"), .safe = false},
        {.name = "an absolute path", .prefix = QStringLiteral("/x"), .safe = false},
        {.name = "a backslash", .prefix = QStringLiteral("a\\b"), .safe = false},
        {.name = "a NUL", .prefix = QStringLiteral("a") + QChar(0) + QStringLiteral("b"), .safe = false},
        {.name = "300 bytes", .prefix = QString(300, QLatin1Char('p')), .safe = false},
        {.name = "200 bytes", .prefix = QString(200, QLatin1Char('p')), .safe = true},
        {.name = "a plain name", .prefix = QStringLiteral("trip..1"), .safe = true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::isSafePrefix(c.prefix), c.safe) << c.name;
        EXPECT_EQ(shell::exportBase(QStringLiteral("/data/out"), c.prefix).has_value(), c.safe) << c.name;
    }
    // A trailing slash on the folder is not doubled when the prefix is joined to it.
    EXPECT_EQ(*shell::exportBase(QStringLiteral("/data/out/"), QStringLiteral("trip")), QStringLiteral("/data/out/trip"));
}

// With no files the first free number is 0.
TEST(ExportNaming, TheNextFreeNumbers) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString base = folder.filePath(QStringLiteral("trip"));
    // Each ? in the pattern stands for one digit; the number found is the lowest one that no
    // matching name uses.
    EXPECT_EQ(shell::NextFreeFileNumber(base, QStringLiteral("????.avi")), 0);
    for (const char* name : {"trip0000.avi", "trip0001.AVI", "trip0002.avi", "trip0005.avi", "trip00x3.avi",
                             "other0003.avi", "trip0003.avi.bak"}) {
        touch(folder.filePath(QString::fromLatin1(name)));
    }
    // trip0000, trip0001.AVI and trip0002 match (the extension in any case), while trip00x3,
    // other0003 and the .bak file do not, so 3 is free even though 5 is taken.
    EXPECT_EQ(shell::NextFreeFileNumber(base, QStringLiteral("????.avi")), 3);
    // A pattern without digit places yields no number but 0.
    EXPECT_EQ(shell::NextFreeFileNumber(base, QStringLiteral(".avi")), 0);

    // Folders: the first match must be a folder, or no number is proposed.
    EXPECT_EQ(shell::NextFreeFolderNumber(base, QStringLiteral("????")), 0);
    // A separate folder, so the files made above cannot be matched as numbered folders.
    QTemporaryDir pictures;
    const QString jpegBase = pictures.filePath(QStringLiteral("cam"));
    ASSERT_TRUE(QDir(pictures.path()).mkpath(QStringLiteral("cam0000")));
    ASSERT_TRUE(QDir(pictures.path()).mkpath(QStringLiteral("cam0001")));
    // cam0000 and cam0001 exist as folders, so 2 is the next free folder number.
    EXPECT_EQ(shell::NextFreeFolderNumber(jpegBase, QStringLiteral("????")), 2);
}

// Only regular files whose six-digit names match are removed, in either case of extension: the
// seven-digit name, abc.jpg, a folder named like a picture and a symbolic link named like one are
// all kept.
TEST(ClearJpgFolder, RemovesOnlyRegularNumberedPictures) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    touch(folder.filePath(QStringLiteral("000000.jpg")));
    touch(folder.filePath(QStringLiteral("000001.JPG")));
    touch(folder.filePath(QStringLiteral("abc.jpg")));
    touch(folder.filePath(QStringLiteral("0000007.jpg")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("000002.jpg")));
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("kept.jpg"));
    touch(target);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                        QFile::encodeName(folder.filePath(QStringLiteral("000003.jpg"))).constData()),
              0);

    // Returns how many files it removed: 000000.jpg and 000001.JPG.
    EXPECT_EQ(exporting::ClearJpgFolder(QFile::encodeName(folder.path()).toStdString(), "??????.jpg"), 2);
    // QDir::System lists the symbolic link too, so the check shows that it is still there.
    const QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("0000007.jpg"), QStringLiteral("000002.jpg"), QStringLiteral("000003.jpg"),
                                 QStringLiteral("abc.jpg")}));
    // The link's target outside the folder must also be left in place.
    EXPECT_TRUE(QFile::exists(target));
    // A pattern without digit places removes nothing, and a folder that does not exist gives 0.
    EXPECT_EQ(exporting::ClearJpgFolder(QFile::encodeName(folder.path()).toStdString(), ".jpg"), 0);
    EXPECT_EQ(exporting::ClearJpgFolder("/no/such/folder", "??????.jpg"), 0);
}

// --- Previews ------------------------------------------------------------------------------------

TEST(PreviewPlans, TheRuleOfEachKindOfRecording) {
    // Cases that leave out `left` expect 0, and `bitmap` and `left` are compared only when the
    // rule is Drawn.
    struct Case {
        const char* name;
        const shell::ExportDialogFamily* family = &shell::kDefaultDiskExport;
        shell::PreviewChoice choice;
        shell::PreviewRule rule;
        QSize bitmap;
        int left;
    };
    // For a multiplexed picture, muxChannel counts from 0 and selChannel from 1: channel 2 with
    // camera 3 is drawn, channel 1 with camera 3 is not.
    const Case cases[] = {
        {.name = "plain size 4", .choice = {.sizeCode = 4}, .rule = shell::PreviewRule::Drawn, .bitmap = {720, 240}, .left = -5},
        {.name = "plain size 9 has no row", .choice = {.sizeCode = 9}, .rule = shell::PreviewRule::Nothing},
        {.name = "wide start", .family = &shell::kWideDiskExport,
     .choice = {.sizeCode = 4}, .rule = shell::PreviewRule::WideStart},
        {.name = "wide end size 14",
         .family = &shell::kWideDiskExport,
     .choice = {.startPreview = false, .sizeCode = 14},
         .rule = shell::PreviewRule::Drawn,
         .bitmap = {352, 272}},
        {.name = "5802 size 6 from its left edge",
         .family = &shell::kDisk5802Export,
     .choice = {.sizeCode = 6},
         .rule = shell::PreviewRule::Drawn,
         .bitmap = {720, 288},
         .left = -5},
        {.name = "frame mode, all cameras", .choice = {.sizeCode = 10, .recordFormat = 1}, .rule = shell::PreviewRule::Drawn, .bitmap = {720, 576}},
        {.name = "frame mode, camera 5 has no quarter",
         .choice = {.sizeCode = 9, .recordFormat = 1, .selChannel = 5},
         .rule = shell::PreviewRule::Nothing},
        {.name = "a multiplexed picture of another camera",
         .choice = {.sizeCode = 4, .muxType = 2, .muxChannel = 1, .selChannel = 3},
         .rule = shell::PreviewRule::Nothing},
        {.name = "a multiplexed picture of the chosen camera",
         .choice = {.sizeCode = 4, .muxType = 2, .muxChannel = 2, .selChannel = 3},
         .rule = shell::PreviewRule::Drawn,
         .bitmap = {720, 240},
         .left = -5},
        {.name = "four pictures, camera 2", .choice = {.sizeCode = 9, .recordFormat = 3, .pictureModeFlag = 1, .selChannel = 2},
         .rule = shell::PreviewRule::Drawn, .bitmap = {720, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const shell::PreviewPlan plan = c.family->planPreview(c.choice);
        EXPECT_EQ(plan.rule, c.rule);
        if (c.rule != shell::PreviewRule::Drawn) continue;
        EXPECT_EQ(plan.bitmap, c.bitmap);
        EXPECT_EQ(plan.left, c.left);
    }
    // The four-picture mosaic copies picture 4 into the bottom-right cell of the 720 x 576 bitmap:
    // 352 + 368 = 720 and 288 + 288 = 576.
    const shell::PreviewPlan all = shell::kDefaultDiskExport.planPreview({.sizeCode = 10, .recordFormat = 3, .pictureModeFlag = 1});
    ASSERT_EQ(all.copies.size(), 4u);
    EXPECT_EQ(all.copies[3].picture, 4);
    EXPECT_EQ(all.copies[3].cell, QRect(352, 288, 368, 288));
}

// A preview drawn by its plan, as the dialog draws it: the copies into the
// intermediate bitmap.
QImage drawnPreview(const shell::PreviewPlan& plan, const std::function<QImage(int)>& picture) {
    // Starts from black, so any part that no copy covers stays black; each copy scales its source
    // rectangle of the given picture into its cell.
    QImage bitmap(plan.bitmap, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    QPainter painter(&bitmap);
    for (const display::PictureCopy& copy : plan.copies)
        painter.drawImage(copy.cell, picture(copy.picture), copy.source);
    return bitmap;
}

// Each camera of a four-way picture of every frame size shows its own
// quarter over the whole preview; a four-picture record's mosaic shows each
// picture in its quarter.
TEST(PreviewPlans, EachCameraShowsItsQuarter) {
    // Four-way pictures of the frame sizes of codes 9, 10, 7 and 8; for each camera, both the 1/4
    // and the 3/4 points of the preview must show that camera's quarter colour, so the quarter
    // fills the whole preview.
    for (const int sizeCode : {9, 10, 7, 8}) {
        const QImage picture = quarters(exporting::recordedSize(sizeCode));
        for (int camera = 1; camera <= 4; ++camera) {
            SCOPED_TRACE(testing::Message() << "size code " << sizeCode << ", camera " << camera);
            const shell::PreviewPlan plan =
                shell::kDefaultDiskExport.planPreview({.sizeCode = sizeCode, .recordFormat = 1, .selChannel = camera});
            ASSERT_EQ(plan.rule, shell::PreviewRule::Drawn);
            const QImage preview = drawnPreview(plan, [&](int) { return picture; });
            for (const QPoint at : {QPoint(preview.width() / 4, preview.height() / 4),
                                    QPoint(preview.width() * 3 / 4, preview.height() * 3 / 4)}) {
                EXPECT_TRUE(near(preview.pixelColor(at), kQuarterColours[camera - 1])) << at.x() << ", " << at.y();
            }
        }
    }
    const shell::PreviewPlan mosaic = shell::kDefaultDiskExport.planPreview({.sizeCode = 10, .recordFormat = 3, .pictureModeFlag = 1});
    // Each picture of the mosaic is one solid colour, chosen by its index clamped to 1 to 4.
    const QImage preview = drawnPreview(mosaic, [](int k) {
        return filled({352, 288}, kQuarterColours[std::clamp(k, 1, 4) - 1]);
    });
    for (const ShownAt& shown : kAllQuarters) {
        const QPoint at(int(shown.at.x() * preview.width()), int(shown.at.y() * preview.height()));
        EXPECT_TRUE(near(preview.pixelColor(at), shown.colour)) << at.x() << ", " << at.y();
    }
}

TEST(PreviewPlans, TheMpeg4FramesPart) {
    // planGopPreview takes a size code and a camera: code 10 with camera 0 takes 712 x 574 from
    // row 2, code 9 with camera 4 takes the bottom-right 352 x 238, and code 3 gives no plan.
    EXPECT_EQ(shell::planGopPreview(10, 0)->source, QRect(0, 2, 712, 574));
    EXPECT_EQ(shell::planGopPreview(9, 4)->source, QRect(360, 240, 352, 238));
    EXPECT_FALSE(shell::planGopPreview(3, 0));
}

// --- Search by date and time ---------------------------------------------------------------------

MomentSeconds momentAt(int year, int month, int day, int hour, int minute, int second) {
    // Expects the fields to form a valid moment, since the encoded result is dereferenced
    // unchecked.
    return MomentSeconds::of(*encodeMoment(year, month, day, hour, minute, second));
}

// Seconds counted from 11:30:00 on 14 June 2009.
MomentSeconds at(int second) { return MomentSeconds{momentAt(2009, 6, 14, 11, 30, 0).value + second}; }

// A recording of groups one second apart, a group every 30 positions: the
// probe at a position sees its group's time; bad groups give no time.
struct GroupSource {
    // Group g lies at g x secondsApart seconds; positions past the last group count as the last
    // one.
    int groups = 20;
    int secondsApart = 1;
    std::vector<int> badPositions;
    // Counts every call, so the test can bound how many probes a search made.
    int probes = 0;

    std::optional<MomentSeconds> operator()(int position) {
        ++probes;
        for (int bad : badPositions) {
            if (bad == position) return std::nullopt;
        }
        // Position 299 is in group 9 and position 300 in group 10; with the defaults they give
        // at(9) and at(10).
        return at(secondsApart * std::min(position / 30, groups - 1));
    }
};

// The search covers positions 0 to 599 and may probe at most 64 times. For exact cases it must end
// on the group whose time matches, checked as position / 30.
TEST(TimeSearch, FindsAGroupByItsTime) {
    struct Case {
        const char* name;
        int second;
        std::vector<int> bad;
        bool exact;
    };
    // The bad positions 299, 300 and 301 straddle the edge between groups 9 and 10, and 374 lies
    // inside group 12, the group being sought.
    const Case cases[] = {
        {.name = "the first group", .second = 0, .bad = {}, .exact = true},
        {.name = "a group inside", .second = 7, .bad = {}, .exact = true},
        {.name = "the last group", .second = 19, .bad = {}, .exact = true},
        {.name = "past the last group", .second = 20, .bad = {}, .exact = false},
        {.name = "around bad groups", .second = 12, .bad = {299, 300, 301, 374}, .exact = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupSource source{.badPositions = c.bad};
        const shell::TimeSearchResult found =
            shell::searchPositionByTime(20 * 30 - 1, at(c.second), [&](int p) { return source(p); });
        EXPECT_LE(source.probes, 64);
        if (c.exact) {
            ASSERT_TRUE(found.time);
            EXPECT_EQ(*found.time, at(c.second));
            EXPECT_EQ(found.position / 30, c.second);
        }
    }
    // Groups two seconds apart and a time between two of them: the search
    // ends on a group next to it, on either side.
    GroupSource sparse{.secondsApart = 2};
    // With groups 2 s apart, 9 s falls between group 4 at 8 s and group 5 at 10 s, so either
    // neighbour, 1 s off, is accepted.
    const shell::TimeSearchResult between =
        shell::searchPositionByTime(20 * 30 - 1, at(9), [&](int p) { return sparse(p); });
    ASSERT_TRUE(between.time);
    EXPECT_LE(std::abs(between.time->value - at(9).value), 1);
    EXPECT_LE(sparse.probes, 64);

    // Every probe unusable: the search steps over them and ends.
    int probes = 0;
    // About a billion positions with no readable probe: the search must still stop within 64
    // probes and report no time. The comma expression counts the probe and then returns nullopt.
    const shell::TimeSearchResult none = shell::searchPositionByTime(
        1 << 30, at(0), [&](int) -> std::optional<MomentSeconds> { return ++probes, std::nullopt; });
    EXPECT_FALSE(none.time);
    EXPECT_LE(probes, 64);
}

TEST(TimeSearch, TheTypedTextFollowsTheVideoStandard) {
    // With standard 2 the first field is the day, and with 1 it is the month, so the same text
    // gives 5 April or 4 May.
    EXPECT_EQ(*shell::parseSearchTime(QStringLiteral("05/04/2006  10:20:30"), 2), momentAt(2006, 4, 5, 10, 20, 30));
    EXPECT_EQ(*shell::parseSearchTime(QStringLiteral("05/04/2006  10:20:30"), 1), momentAt(2006, 5, 4, 10, 20, 30));
    // The text must be exactly 20 characters, with two spaces between date and time.
    EXPECT_FALSE(shell::parseSearchTime(QStringLiteral("05/04/2006 10:20:30"), 2));   // 19 characters
    EXPECT_FALSE(shell::parseSearchTime(QStringLiteral("31/02/2006  10:20:30"), 2));  // no such day
    EXPECT_FALSE(shell::parseSearchTime(QStringLiteral("05/04/2006  24:20:30"), 2));
    // Non-digit fields throw ui::ClassLibraryError instead of giving an empty result, unlike the
    // out-of-range cases above.
    EXPECT_THROW(shell::parseSearchTime(QStringLiteral("ab/04/2006  10:20:30"), 2), ui::ClassLibraryError);
    // recorderMoment gives no moment when a field of the recorder time is out of range.
    EXPECT_FALSE(recorderMoment(TRecTime{2006, 31, 2, 0, 0, 0, 0}));
    EXPECT_FALSE(recorderMoment(TRecTime{2006, 1, 13, 0, 0, 0, 0}));
    EXPECT_FALSE(recorderMoment(TRecTime{2006, 1, 1, 60, 0, 0, 0}));
}

// --- The dialog's layout -------------------------------------------------------------------------

TEST(ExportDialogLayout, ControlsLieInTheClientAreaWithoutOverlapping) {
    // Every control must lie inside the client area and no two may overlap.
    const shell::ExportDialogPlaces places = shell::exportDialogPlaces();
    const std::vector<QRect> controls = shell::exportDialogControlPlaces(places);
    const QRect client(QPoint(0, 0), shell::kExportDialogSize);
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(client.contains(controls[i])) << i;
        for (size_t j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(controls[i].intersects(controls[j])) << i << " and " << j;
        }
    }
    // These places lie wholly outside the client area, as do the rows of output kinds that are not
    // offered.
    EXPECT_FALSE(client.intersects(places.estimates[0]));
    EXPECT_FALSE(client.intersects(places.dirButton));
    EXPECT_FALSE(client.intersects(places.start.trackBar));
    const std::span<const exporting::OutputKind> outputs = exporting::outputKinds();
    ASSERT_EQ(places.outputs.size(), outputs.size());
    // One place per output kind, in the same order, so the same row index names both the kind and
    // its place.
    for (size_t row = 0; row < outputs.size(); ++row)
        if (!outputs[row].offered) EXPECT_FALSE(client.intersects(places.outputs[row])) << outputs[row].caption;
}

}  // namespace
