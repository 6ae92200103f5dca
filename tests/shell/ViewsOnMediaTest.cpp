// The main form's views over media from the writer: an MPEG-4 recording on a
// disk and in recording files (its frames, its groups' audio and time, its
// overlay, each file's own frame at one address), a wide disk's eight
// channels, an NVR recording file's cameras in their cells, and a 5802 disk's
// sixteen cameras with their titles.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>

#include "display/EightChannelView.h"
#include "display/JpegPicture.h"
#include "display/Layout5802View.h"
#include "display/Mpeg4DecodeContext.h"
#include "display/TimeOverlay.h"
#include "shell/QuillonApplication.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "shell/families/WideDiskRows.h"
#include "shell/source/ListRows.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4GroupReads.h"
#include "storage/TNoxTool.h"
#include "storage/TimeTexts.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Mpeg4Block.h"
#include "tests/shell/FormOnMedia.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "tools/mpeg4fixtures/Mpeg4Recording.h"

namespace {

using mediawriter::Recording;
using mediawriter::WrittenRecording;

// Groups of five frames, a group a second, two groups to a block.
Recording groupsOf(int groups, int firstPicture = 0) {
    return mpeg4fixtures::mpeg4Recording({.start = {2009, 14, 6, 30, 11, 0, 5},
                                          .groups = groups,
                                          .framesPerGroup = 5,
                                          .framesPerSecond = 5,
                                          .audio = true,
                                          .quantizer = 10,
                                          .groupsPerBlock = 2,
                                          .firstPicture = firstPicture});
}

std::vector<uint8_t> audioOf(const std::vector<uint8_t>& group) {
    const auto header = TMpeg4Block::read(group);
    return {group.begin() + header->AudioOffset, group.begin() + header->AudioOffset + header->AudioLength};
}

QString timeTextOf(const TRecTime& time) {
    return QString::fromStdString(FormatPictureTime(2, time.dateHalf(), time.timeHalf()));
}

std::vector<uint8_t> bytesOf(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }
std::vector<uint8_t> bytesOf(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }

// The bitmap file a decode context of its own makes of frame `frame` of the
// group at the sector of drive 0.
std::vector<uint8_t> frameAlone(uint32_t sector, int frame) {
    TNoxTool tool;
    display::Mpeg4DecodeContext decoding;
    MemoryStream record;
    const Mpeg4GroupPlace place = Mpeg4GroupPlace::onDisk(0, sector);
    decodeMpeg4GroupAt(tool, decoding, place, display::kMpeg4Preview, record);
    decoding.setMpeg4WantedFrame(frame);
    decodeMpeg4GroupAt(tool, decoding, place, display::kMpeg4Preview, record);
    return bytesOf(decoding.BmpStream());
}

// Cameras 1 to 4 taking turns, six pictures a second of 360 x 288 (PAL);
// perBlock 0: as many pictures to a block as fit.
Recording fourCameras(uint32_t pictures, uint32_t perBlock = 0) {
    Recording r;
    r.pictures = pictures;
    r.width = 360;
    r.height = 288;
    r.fps = 6;
    r.channelMask = 0x0F;
    r.picturesPerBlock = perBlock;
    return r;
}

// Each camera's latest picture is the decode of its picture at the
// position: the last of its pictures at or before the position's own in
// the block, or, where it has none there, its first after it.
void expectEveryCameraAtThePosition(const TMarlet& m, const WrittenRecording& written,
                                    const std::function<QImage(uint32_t sector)>& decode, const char* when) {
    const int block = m.Fetch.readState().CurBlock;
    QVERIFY2(block >= 0 && block < int(written.blocks.size()), when);
    const std::vector<mediawriter::WrittenPicture>& pictures = written.blocks[size_t(block)].pictures;
    const auto atPosition = std::find_if(pictures.begin(), pictures.end(), [&](const auto& picture) {
        return picture.sector == m.Fetch.readState().CurPicAddr;
    });
    QVERIFY2(atPosition != pictures.end(), when);
    QCOMPARE(m.lblPicTime->text(), timeTextOf(atPosition->time));
    for (uint8_t channel = 1; channel <= 4; ++channel) {
        const auto ofChannel = [channel](const auto& picture) { return picture.channel == channel; };
        const auto before = std::find_if(std::make_reverse_iterator(atPosition + 1), pictures.rend(), ofChannel);
        const auto shown =
            before != pictures.rend() ? std::prev(before.base()) : std::find_if(atPosition, pictures.end(), ofChannel);
        QVERIFY2(shown != pictures.end(), when);
        const QImage expected = decode(shown->sector);
        QVERIFY2(!expected.isNull(), when);
        QVERIFY2(m.View.ChannelBitmaps[channel - 1] == expected,
                 qPrintable(QStringLiteral("%1, channel %2").arg(QLatin1String(when)).arg(channel)));
    }
}

// Row `row` of the File Mode list chosen as a click chooses it.
void selectFileRow(TMarlet& m, int row) {
    shell::selectRow(m.lstvwRec, row);
    m.lstvwRecFileClick(m.lstvwRec);
}

bool isBlack(const QColor& c) { return c.red() < 8 && c.green() < 8 && c.blue() < 8; }

// True when a pixel of the box has the overlay's light colour: a text is drawn there.
bool lightTextIn(const QImage& canvas, const QRect& box) {
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = canvas.pixelColor(x, y);
            if (std::abs(c.red() - 242) < 12 && std::abs(c.green() - 242) < 12 && std::abs(c.blue() - 234) < 12) {
                return true;
            }
        }
    }
    return false;
}

// The back buffer under the picture control: drawn in the control's first
// and last columns, and nothing drawn just beside them, where the control
// would not show it.
bool fillsThePictureControl(const TMarlet& m) {
    const QRect control = m.MuxPopMenu->geometry();
    const QImage& canvas = m.View.FormCanvas;
    for (const int y : {control.top(), control.center().y(), control.bottom()}) {
        const bool inside = canvas.pixelColor(control.left(), y).alpha() != 0 &&
                            canvas.pixelColor(control.right(), y).alpha() != 0;
        const bool beside = canvas.pixelColor(control.left() - 1, y).alpha() != 0 ||
                            canvas.pixelColor(control.right() + 1, y).alpha() != 0;
        if (!inside || beside) return false;
    }
    return true;
}

// A disk of one small recording of each kind of view.
void writePlainDisk(const QString& image) {
    mediawriter::DefaultDiskWriter disk(image.toStdString(), {.sizeBytes = 64ull << 20});
    Recording r;
    r.width = 720;
    r.height = 576;
    r.recordFormat = 1;
    disk.area1().addRecording(r);
    disk.finish();
}

// PAL recordings of the cameras each mask names, an hour apart.
void writeWideDisk(const QString& image, std::initializer_list<uint8_t> channelMasks) {
    mediawriter::WideDiskWriter disk(image.toStdString());
    Recording r;
    r.pictures = 32;
    r.width = 720;
    r.height = 288;
    for (const uint8_t mask : channelMasks) {
        r.channelMask = mask;
        disk.addRecording(r);
        r.start.Hour += 1;
    }
    disk.finish();
}

void write5802Disk(const QString& image) {
    mediawriter::Disk5802Writer disk(image.toStdString());
    mediawriter::Stream5802Writer streams(disk.image());
    disk.finish();
    mediawriter::StreamRecording5802 recording;
    recording.headers = 2;
    recording.audio = false;
    streams.addRecording(recording);
    streams.finish();
}

}  // namespace

class ViewsOnMediaTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;

private slots:
    void initTestCase() {
        QVERIFY(media_.valid());
        QVERIFY(QDir::setCurrent(media_.newFolder(QStringLiteral("start"))));
    }

    void cleanup() { qunsetenv("QUILLON_DRIVES"); }

    // The row selection shows group 0's first frame with its time and sound;
    // a fetch into a later block enters that group, and a wanted frame drawn
    // again is the frame a decoder of its own makes.
    void anMpeg4RecordingShowsItsFramesAndItsGroupsSoundAndTime() {
        const QString image = media_.path("mpeg4.img");
        // Three blocks: a disk entry's positions count the whole blocks before its last.
        const Recording recording = groupsOf(6);
        WrittenRecording written;
        {
            mediawriter::DefaultDiskWriter disk(image.toStdString(), {.sizeBytes = 64ull << 20});
            written = disk.area1().addRecording(recording);
            disk.finish();
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        const uint32_t first = written.blocks[0].pictures[0].sector;
        QCOMPARE(m.Position.PictureSizeCode, 10);
        QCOMPARE(m.Mpeg4.Mpeg4Block(), first);
        QCOMPARE(m.lblPicTime->text(), timeTextOf(written.blocks[0].pictures[0].time));
        QVERIFY(bytesOf(m.Audio.AudioBuffer) == audioOf(recording.mpeg4Groups[0]));
        QVERIFY(bytesOf(m.Mpeg4.BmpStream()) == frameAlone(first, 1));
        const QRect area(17, 30, m.width() - m.Window.SidePanelWidth, m.height() - 166);
        QVERIFY(!isBlack(m.View.FormCanvas.pixelColor(area.center())));

        // Group 3: the second group of block 1, after the entry's first fetch.
        const mediawriter::WrittenPicture& third = written.blocks[1].pictures[1];
        m.tbPicSel->setValue(10);
        m.tbPicSel->setValue(300 + 160);
        QCOMPARE(m.Fetch.readState().CurPicAddr, third.sector);
        QCOMPARE(m.Mpeg4.Mpeg4Block(), third.sector);
        QCOMPARE(m.lblPicTime->text(), timeTextOf(third.time));
        QVERIFY(bytesOf(m.Audio.AudioBuffer) == audioOf(recording.mpeg4Groups[3]));

        m.Mpeg4.setMpeg4WantedFrame(4);
        m.WMPaint();
        QCOMPARE(m.Mpeg4.Mpeg4LastFrame(), 4);
        QVERIFY(bytesOf(m.Mpeg4.BmpStream()) == frameAlone(third.sector, 4));
        m.Mpeg4.setMpeg4WantedFrame(2);
        m.WMPaint();
        QVERIFY(bytesOf(m.Mpeg4.BmpStream()) == frameAlone(third.sector, 2));
    }

    // The four-camera captions go over the frame while the overlay is on, but
    // never over the groups of wide recorders' blocks.
    void theMpeg4OverlayFollowsItsSwitchAndNeverCoversAWideRecordersGroups() {
        struct OverlayCase {
            const char* name;
            uint8_t blockFormat;
            uint8_t osdOn;
            bool captions;
        };
        const OverlayCase cases[] = {
            {.name = "MPEG-4 blocks, overlay on", .blockFormat = 8, .osdOn = 1, .captions = true},
            {.name = "MPEG-4 blocks, overlay off", .blockFormat = 8, .osdOn = 0, .captions = false},
            {.name = "a wide recorder's blocks", .blockFormat = 9, .osdOn = 1, .captions = false},
        };
        for (const OverlayCase& c : cases) {
            const QString image = media_.path(QStringLiteral("overlay-%1-%2.img").arg(c.blockFormat).arg(c.osdOn));
            {
                Recording recording = groupsOf(2);
                recording.recordFormat = c.blockFormat;
                mediawriter::DefaultDiskWriter disk(image.toStdString(), {.sizeBytes = 64ull << 20});
                disk.area1().addRecording(recording);
                disk.finish();
            }
            shell::StartForms forms = media_.start(image);
            TMarlet& m = *forms.marlet;
            m.View.OsdOn = c.osdOn;
            m.WMPaint();
            const display::FormGeometry form{.width = m.width() - m.Window.SidePanelWidth, .height = m.height()};
            const QRect area(17, 30, form.width, form.height - 166);
            QVERIFY2(!isBlack(m.View.FormCanvas.pixelColor(area.center())), c.name);
            const QPoint ch2 = display::channelCaptions(display::CaptionSet::Four, form)[1].light;
            QVERIFY2(lightTextIn(m.View.FormCanvas, QRect(ch2, QSize(24, 14))) == c.captions, c.name);
        }
    }

    // The first group of every file lies at the same sector: each file still
    // shows its own.
    void twoRecordingFilesOfMpeg4GroupsShowTheirOwnFrames() {
        const QString folder = media_.newFolder(QStringLiteral("mpeg4-files"));
        const WrittenRecording one =
            mediawriter::writeVodFile((folder + "/20090614_113005.VOD").toStdString(), groupsOf(4));
        const WrittenRecording other =
            mediawriter::writeVodFile((folder + "/20090614_120000.VOD").toStdString(), groupsOf(4, 300));
        QCOMPARE(one.blocks[0].pictures[0].sector, other.blocks[0].pictures[0].sector);
        shell::StartForms forms = media_.start(QString(), folder);
        TMarlet& m = *forms.marlet;
        QVERIFY(m.FileMode->isChecked());
        std::vector<uint8_t> frames[2];
        for (int row = 0; row < 2; ++row) {
            selectFileRow(m, row);
            QCOMPARE(m.Position.PictureSizeCode, 10);
            QVERIFY(m.Shape1->isHidden());
            QCOMPARE(m.Mpeg4.Mpeg4Block(), one.blocks[0].pictures[0].sector);
            frames[row] = bytesOf(m.Mpeg4.BmpStream());
        }
        QVERIFY(frames[0] != frames[1]);
        selectFileRow(m, 0);
        QVERIFY(bytesOf(m.Mpeg4.BmpStream()) == frames[0]);
    }

    // The first fetch shows each channel's first picture in its cell, with
    // the row's names; a chosen channel fills the area alone.
    void aWideDiskShowsItsEightChannelsWithTheirNames() {
        const QString image = media_.path("wide.img");
        {
            mediawriter::WideDiskWriter disk(image.toStdString());
            Recording r;
            r.pictures = 32;
            r.width = 720;
            r.height = 288;
            r.channelMask = 0x7F;  // channels 1 to 7
            r.channelNames = {"GATE", "", "", "", "", "", "", ""};
            disk.addRecording(r);
            disk.finish();
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.View.SplitBitmap.size(), display::eightChannelSplitSize(2));
        for (int channel = 1; channel <= 8; ++channel) {
            const QRect cell = display::eightChannelCell(2, channel);
            QCOMPARE(isBlack(m.View.SplitBitmap.pixelColor(cell.center())), channel == 8);
        }
        const display::FormGeometry form{.width = m.width() - m.Window.SidePanelWidth, .height = m.height()};
        const QPoint gate = display::channelCaptions(display::CaptionSet::Eight, form)[0].light;
        QVERIFY(lightTextIn(m.View.FormCanvas, QRect(gate, QSize(40, 14))));
    }

    // A wide row claiming the last sector a 32-bit address names, over a
    // recording of three blocks on a disk of 2 GB: the bar spans the three
    // blocks, its end shows the recording's last picture, and a step from
    // there stays.
    void aWideRowClaimingEverySectorGetsABarOverItsOwnBlocks() {
        const QString image = media_.path(QStringLiteral("wide-claim.img"));
        WrittenRecording written;
        {
            mediawriter::WideDiskWriter disk(image.toStdString());
            written = disk.addRecording(fourCameras(36, 12));
            disk.rows().back().LastSector = 0xFFFFFFFF;
            disk.finish();
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.tbPicSel->maximum(), 3 * 250 - 1);
        m.tbPicSel->setValue(m.tbPicSel->maximum());
        QCOMPARE(m.Fetch.readState().CurPicAddr, written.blocks.back().pictures.back().sector);
        QCOMPARE(m.lblPicTime->text(), timeTextOf(written.blocks.back().pictures.back().time));
        m.right_picMouseUp(m.right_pic);
        QCOMPARE(m.tbPicSel->value(), m.tbPicSel->maximum());
    }

    // A PAL recording without cameras 5 and 6, chosen after one of all eight:
    // the missing cameras' cells turn black to their last line, and every
    // other camera's 576-line cell keeps its picture to its last line.
    void aWideRecordingsMissingCamerasBlackenOnlyTheirOwnCells() {
        const QString image = media_.path("wide-missing.img");
        constexpr uint8_t kWithout5And6 = 0xCF;
        writeWideDisk(image, {0xFF, kWithout5And6});
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        const auto shownMask = [&m] {
            return shell::wideChannelMask(m.Source.diskRow(m.Source.EntryTableWide, sizeof(TEntryRowWide)));
        };
        const auto click = [&m](int row) {
            shell::selectRow(m.DisklstvwRec, row);
            m.NVRlstvwRecClick(m.DisklstvwRec);
        };
        click(0);
        const int partialRow = shownMask() == kWithout5And6 ? 0 : 1;
        click(1 - partialRow);
        QCOMPARE(shownMask(), std::optional<uint8_t>(0xFF));
        click(partialRow);
        QCOMPARE(shownMask(), std::optional<uint8_t>(kWithout5And6));
        QCOMPARE(m.Position.VideoStandard, 2);

        const QImage& split = m.View.SplitBitmap;
        QCOMPARE(split.size(), display::eightChannelSplitSize(2));
        const auto blackLine = [&split](const QRect& cell, int y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                if (!isBlack(split.pixelColor(x, y))) return false;
            }
            return true;
        };
        for (int channel = 1; channel <= 8; ++channel) {
            const QRect cell = display::eightChannelCell(2, channel);
            const bool missing = !(kWithout5And6 & (1u << (channel - 1)));
            const QString which = QStringLiteral("channel %1").arg(channel);
            if (missing) {
                for (int y = cell.top(); y <= cell.bottom(); ++y) {
                    QVERIFY2(blackLine(cell, y), qPrintable(which + QStringLiteral(", line %1").arg(y)));
                }
                const QImage& latest = m.View.ChannelBitmaps[size_t(channel - 1)];
                QVERIFY2(isBlack(latest.pixelColor(latest.width() - 1, latest.height() - 1)), qPrintable(which));
            } else {
                for (const int y : {cell.top(), cell.center().y(), cell.bottom()}) {
                    QVERIFY2(!blackLine(cell, y), qPrintable(which + QStringLiteral(", line %1").arg(y)));
                }
            }
        }
    }

    // The NVR file's pictures go to the cells of their channels; with the
    // overlay on, "CH1" to "CH8" stand at the eight caption places.
    void anNvrRecordingFileFillsTheCellsOfItsChannels() {
        const QString folder = media_.newFolder(QStringLiteral("nvr"));
        const Recording r = fourCameras(40);
        const WrittenRecording written =
            mediawriter::writeVodFile((folder + "/20060308_170000.VOD").toStdString(), r, {.nvr = true});
        shell::StartForms forms = media_.start(QString(), folder);
        TMarlet& m = *forms.marlet;
        selectFileRow(m, 0);
        QCOMPARE(m.Position.VideoStandard, 2);
        // Items 1, 2 and 3: channels 2, 3 and 4 after the first fetch's channel 1.
        for (const int position : {8, 15, 23}) m.tbPicSel->setValue(position);
        for (int channel = 1; channel <= 8; ++channel) {
            const QRect cell = display::eightChannelCell(2, channel);
            QCOMPARE(isBlack(m.View.SplitBitmap.pixelColor(cell.center())), channel > 4);
            QCOMPARE(m.View.ChannelBitmaps[size_t(channel - 1)].isNull(), channel > 4);
        }
        const mediawriter::WrittenBlock& block = written.blocks[0];
        const auto shown = std::find_if(block.pictures.begin(), block.pictures.end(), [&](const auto& picture) {
            return picture.sector == m.Fetch.readState().CurPicAddr;
        });
        QVERIFY(shown != block.pictures.end());
        const display::FormGeometry form{.width = m.width() - m.Window.SidePanelWidth, .height = m.height()};
        const std::vector<display::OverlayText> captions = display::channelCaptions(display::CaptionSet::Eight, form);
        for (const display::OverlayText& caption : captions) {
            QVERIFY2(lightTextIn(m.View.FormCanvas, QRect(caption.light, QSize(30, 14))), qPrintable(caption.text));
        }

        // Channel 4 chosen, its picture drawn again: it fills the area up to
        // W + 17, with the time but no captions over it.
        m.View.SelChannel = 4;
        m.WMPaint();
        const QImage& picture = m.View.ChannelBitmaps[3];
        const QRect area(QPoint(17, 30), QPoint(form.width + 16, form.height - 137));
        const QColor middle = picture.pixelColor(picture.rect().center());
        const QColor drawn = m.View.FormCanvas.pixelColor(area.center());
        QVERIFY(std::abs(drawn.red() - middle.red()) < 16 && std::abs(drawn.green() - middle.green()) < 16);
        QVERIFY(m.View.FormCanvas.pixelColor(area.right(), area.center().y()).alpha() != 0);
        QCOMPARE(m.View.FormCanvas.pixelColor(area.right() + 1, area.center().y()).alpha(), 0);
        QVERIFY(!lightTextIn(m.View.FormCanvas, QRect(captions[0].light, QSize(30, 14))));
        QVERIFY(lightTextIn(m.View.FormCanvas, QRect(17, 29, 120, 14)));
    }

    // A split view of four cameras, two blocks, in an NVR file and on a wide
    // disk: after the row click, a drag of the bar into the second block and
    // a step, every camera's cell holds that camera's picture at the
    // position, and the label the time of the position's own picture.
    void aSplitViewShowsEveryCameraAtThePosition() {
        const Recording r = fourCameras(24, 12);
        {
            const QString folder = media_.newFolder(QStringLiteral("nvr-cameras"));
            const std::string path = (folder + "/20060308_170000.VOD").toStdString();
            const WrittenRecording written = mediawriter::writeVodFile(path, r, {.nvr = true});
            shell::StartForms forms = media_.start(QString(), folder);
            TMarlet& m = *forms.marlet;
            const auto decode = [&path](uint32_t sector) {
                MemoryStream record;
                TRecordingFacts facts;
                NoxTool.ReadFilePicture(record, path, uint64_t(sector) * 512, facts, storage::kNvrFileFamily);
                return display::JpegPicture::decode(record.bytes()).picture;
            };
            selectFileRow(m, 0);
            expectEveryCameraAtThePosition(m, written, decode, "NVR file, row click");
            m.tbPicSel->setValue(300 + 160);
            QCOMPARE(m.Fetch.readState().CurBlock, 1);
            expectEveryCameraAtThePosition(m, written, decode, "NVR file, drag");
            m.right_picMouseUp(m.right_pic);
            expectEveryCameraAtThePosition(m, written, decode, "NVR file, step");
        }
        {
            const QString image = media_.path("wide-cameras.img");
            WrittenRecording written;
            {
                mediawriter::WideDiskWriter disk(image.toStdString());
                written = disk.addRecording(r);
                disk.finish();
            }
            shell::StartForms forms = media_.start(image);
            TMarlet& m = *forms.marlet;
            const auto decode = [](uint32_t sector) {
                MemoryStream record;
                TRecordingFacts facts;
                NoxTool.ReadPicture(0, sector, record, facts);
                return display::JpegPicture::decode(record.bytes()).picture;
            };
            m.tbPicSel->setValue(250 + 130);
            QCOMPARE(m.Fetch.readState().CurBlock, 1);
            expectEveryCameraAtThePosition(m, written, decode, "wide disk, drag");
            m.right_picMouseUp(m.right_pic);
            expectEveryCameraAtThePosition(m, written, decode, "wide disk, step");
        }
    }

    void steppingASplitViewShowsSomethingNewAtEveryClick_data() {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<int>("camera");  // chosen alone; 0 the split view
        QTest::addColumn<bool>("cameraLeavesMiddleBlock");
        QTest::newRow("NVR file") << false << false << 0 << false;
        QTest::newRow("NVR file with sound") << false << true << 0 << false;
        QTest::newRow("wide disk") << true << false << 0 << false;
        QTest::newRow("wide disk with sound") << true << true << 0 << false;
        QTest::newRow("wide disk, camera 1") << true << false << 1 << false;
        QTest::newRow("wide disk with sound, camera 3") << true << true << 3 << false;
        QTest::newRow("NVR file, camera 2") << false << false << 2 << false;
        QTest::newRow("wide disk, camera 1 skipped in the middle block") << true << false << 1 << true;
        QTest::newRow("NVR file, camera 4 skipped in the middle block") << false << true << 4 << true;
    }

    // Four cameras in turn, three blocks: from the row click to the end and
    // back, every step changes the picture area, until a step at the end
    // leaves the bar where it is, and every picture shows on the way each
    // way: each camera's in its cell, or with one camera chosen each of that
    // camera's pictures, also past a block whose items mark the camera's
    // pictures skip.
    void steppingASplitViewShowsSomethingNewAtEveryClick() {
        QFETCH(bool, wide);
        QFETCH(bool, audio);
        QFETCH(int, camera);
        QFETCH(bool, cameraLeavesMiddleBlock);
        Recording r = fourCameras(36, 12);
        r.audio = audio;
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(',');
        WrittenRecording written;
        std::string path;
        if (wide) {
            path = media_.path(tag + ".img").toStdString();
            mediawriter::WideDiskWriter disk(path);
            written = disk.addRecording(r);
            disk.finish();
        } else {
            const QString folder = media_.newFolder(tag);
            path = (folder + "/20060308_170000.VOD").toStdString();
            written = mediawriter::writeVodFile(path, r, {.nvr = true});
        }
        QCOMPARE(int(written.blocks.size()), 3);
        std::set<uint32_t> skipped;
        if (cameraLeavesMiddleBlock) {
            // The middle block's items of the camera marked skip: byte 48 + 8 i
            // the flag, 49 + 8 i the 0-based channel, the count at byte 20.
            const uint64_t header = wide ? uint64_t(written.blocks[1].sector) * 512 : 2097152;
            QFile image(QString::fromStdString(path));
            QVERIFY(image.open(QIODevice::ReadWrite));
            QVERIFY(image.seek(qint64(header)));
            QByteArray bytes = image.read(2048);
            const uint32_t items = uint8_t(bytes[20]) | uint32_t(uint8_t(bytes[21])) << 8;
            QVERIFY(items >= 12 && items <= 13);
            for (uint32_t i = 0; i < items; ++i) {
                if (bytes[48 + 8 * i] == 0 && bytes[49 + 8 * i] == camera - 1) bytes[48 + 8 * i] = 1;
            }
            QVERIFY(image.seek(qint64(header)));
            QCOMPARE(image.write(bytes), qint64(2048));
            image.close();
            for (const mediawriter::WrittenPicture& picture : written.blocks[1].pictures) {
                if (picture.channel == camera) skipped.insert(picture.sector);
            }
            QCOMPARE(int(skipped.size()), 3);
        }
        shell::StartForms forms =
            wide ? media_.start(QString::fromStdString(path)) : media_.start(QString(), QFileInfo(QString::fromStdString(path)).path());
        TMarlet& m = *forms.marlet;
        if (!wide) selectFileRow(m, 0);
        if (camera != 0) m.BitBtnClick(camera, m.ChannelButtons[size_t(camera - 1)]);
        QCOMPARE(m.View.SelChannel, camera);
        QCoreApplication::processEvents();
        // Each picture decoded, by its camera, of those the walk is to show.
        std::map<uint32_t, std::pair<uint8_t, QImage>> pictures;
        for (const mediawriter::WrittenBlock& block : written.blocks) {
            for (const mediawriter::WrittenPicture& picture : block.pictures) {
                if ((camera != 0 && picture.channel != camera) || skipped.count(picture.sector)) continue;
                MemoryStream record;
                TRecordingFacts facts;
                if (wide) {
                    NoxTool.ReadPicture(0, picture.sector, record, facts);
                } else {
                    NoxTool.ReadFilePicture(record, path, uint64_t(picture.sector) * 512, facts, storage::kNvrFileFamily);
                }
                pictures[picture.sector] = {picture.channel, display::JpegPicture::decode(record.bytes()).picture};
            }
        }
        QCOMPARE(int(pictures.size()), camera == 0 ? 36 : cameraLeavesMiddleBlock ? 6 : 9);
        const auto walk = [&](bool forward) {
            std::set<uint32_t> seen;
            const auto see = [&] {
                for (const auto& [sector, picture] : pictures) {
                    if (m.View.ChannelBitmaps[size_t(picture.first - 1)] == picture.second) seen.insert(sector);
                }
            };
            see();
            for (int click = 0; click < 100; ++click) {
                const QImage before = m.View.FormCanvas.copy();
                const int position = m.tbPicSel->value();
                if (forward) {
                    m.right_picMouseUp(m.right_pic);
                } else {
                    m.left_picMouseDown(m.left_pic);
                    m.left_picMouseUp(m.left_pic);
                }
                if (m.View.FormCanvas == before) {
                    // Only at the end: a step from there stays there.
                    const int end = m.tbPicSel->value();
                    QCOMPARE(end, forward ? m.tbPicSel->maximum() : m.tbPicSel->minimum());
                    forward ? m.right_picMouseUp(m.right_pic) : m.left_picMouseDown(m.left_pic);
                    QCOMPARE(m.tbPicSel->value(), end);
                    break;
                }
                QVERIFY2(m.tbPicSel->value() != position, qPrintable(QStringLiteral("at %1").arg(position)));
                see();
            }
            QCOMPARE(seen.size(), pictures.size());
        };
        walk(true);
        walk(false);
    }

    // An NVR file whose last block was cut short after its pictures: the bar
    // offers that block, and a first fetch there (after a selection that drew
    // nothing, as continuous play makes) shows its picture.
    void anNvrFilesTrailingPartBlockIsReachedByAFirstFetch() {
        const QString folder = media_.newFolder(QStringLiteral("nvr-part"));
        const Recording r = fourCameras(12, 4);
        const QString path = folder + "/20060308_170000.VOD";
        const WrittenRecording written = mediawriter::writeVodFile(path.toStdString(), r, {.nvr = true});
        QCOMPARE(int(written.blocks.size()), 3);
        constexpr qint64 kBlockBytes = 2097152;
        QVERIFY(QFile::resize(path, 2 * kBlockBytes + kBlockBytes / 2));
        shell::StartForms forms = media_.start(QString(), folder);
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.tbPicSel->maximum(), 3 * 300 - 1);
        shell::selectRow(m.lstvwRec, 0);
        m.lstvwRecFileClick(nullptr);
        m.tbPicSel->setValue(2 * 300 + 100);
        QCOMPARE(m.tbPicSel->value(), 2 * 300 + 100);
        const mediawriter::WrittenBlock& last = written.blocks[2];
        const auto shown = std::find_if(last.pictures.begin(), last.pictures.end(), [&](const auto& picture) {
            return picture.sector == m.Fetch.readState().CurPicAddr;
        });
        QVERIFY(shown != last.pictures.end());
    }

    // Whatever the disk's kind, the picture fills the control that shows it,
    // with the list panel shown and shrunk: no column of it is cut off at the
    // right, and no strip of backdrop shows at the left.
    void everyViewFillsThePictureControlExactly() {
        struct ViewCase {
            const char* name;
            void (*write)(const QString&);
        };
        const ViewCase cases[] = {
            {.name = "a quad recording of a default-format disk", .write = writePlainDisk},
            {.name = "the eight cameras of a wide disk",
             .write = [](const QString& image) { writeWideDisk(image, {0xFF}); }},
            {.name = "the sixteen cameras of a 5802 disk", .write = write5802Disk},
        };
        for (const ViewCase& c : cases) {
            const QString image = media_.path(QStringLiteral("fill-%1.img").arg(&c - cases));
            c.write(image);
            shell::StartForms forms = media_.start(image);
            TMarlet& m = *forms.marlet;
            QCoreApplication::processEvents();
            QVERIFY2(fillsThePictureControl(m), c.name);
            m.closeListClick(nullptr);
            QCoreApplication::processEvents();
            QVERIFY2(fillsThePictureControl(m), c.name);
        }
    }

    // While maximized the window keeps its size when the list panel shrinks or
    // comes back; the picture still follows the area's new width both ways.
    void thePanelToggleWhileMaximizedRedrawsThePictureAtTheNewWidth() {
        const QString image = media_.path("toggle-maximized.img");
        writePlainDisk(image);
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        m.MaximizeClick(m.Maximize);
        QCoreApplication::processEvents();
        QVERIFY(!m.windowIsNormal());
        // The window system may hand the maximized size over in more than one step.
        QTRY_VERIFY(fillsThePictureControl(m));
        const QSize maximized = m.size();
        for (const char* step : {"shrunk", "restored"}) {
            m.closeListClick(nullptr);
            QTRY_VERIFY2(fillsThePictureControl(m), step);
            QCOMPARE(m.size(), maximized);
        }
    }

    // The redraw after the selection places every picture of the stream's
    // first header, with its title, into the 4 x 4 composition.
    void a5802DiskShowsItsSixteenCamerasWithTheirTitles() {
        const QString image = media_.path("5802.img");
        {
            mediawriter::Disk5802Writer disk(image.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            mediawriter::StreamRecording5802 recording;
            recording.headers = 3;
            recording.channels = 16;
            recording.audio = false;
            recording.titles[4] = "PARKING";
            streams.addRecording(recording);
            streams.finish();
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        QCoreApplication::processEvents();
        QCOMPARE(m.View.SplitBitmap.size(), display::kComposition5802);
        for (int channel = 1; channel <= 16; ++channel) {
            QVERIFY(!isBlack(m.View.SplitBitmap.pixelColor(display::layout5802Cell(channel).center())));
        }
        QCOMPARE(m.View.ChannelTitles[4], QStringLiteral("PARKING"));
        QCOMPARE(m.View.ChannelTitles[5], QStringLiteral("CAMERA 6"));
        QCOMPARE(m.lblPicTime->text(), QStringLiteral("07/03/2006  09:05:03"));
    }

    // A stream header whose base sector lies at the end of the sector
    // addresses (0xFFFFFFF0), past the drive: its pictures cannot be read,
    // and the view says so. Its item offsets must not wrap round to the
    // disk's first sectors, where the recording's first pictures lie, and
    // show them at a time they were not recorded. The next header shows
    // its own pictures again. With one camera chosen, a header whose
    // picture of it was zero-filled shows that it cannot be read, not the
    // camera's picture of a second before.
    void aPictureAddressPastTheDriveIsADataReadError() {
        const QString image = media_.path("5802past.img");
        std::vector<mediawriter::WrittenHeader5802> headers;
        {
            mediawriter::Disk5802Writer disk(image.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            mediawriter::StreamRecording5802 recording;
            recording.start = {6, 3, 9, 0, 14, 20, 0, 0};
            recording.headers = 8;
            recording.channels = 16;
            recording.audio = false;
            headers = streams.addRecording(recording).headers;
            streams.finish();
        }
        {
            QFile file(image);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(qint64(headers[5].sector) * 512 + 184));
            QCOMPARE(file.write(QByteArray("\xF0\xFF\xFF\xFF", 4)), qint64(4));
            // The CORRIDOR camera's (14) picture of header 2: its record's sectors.
            const qint64 corridor = qint64(headers[2].pictureSectors[13]) * 512;
            QVERIFY(file.seek(corridor + 8));
            const QByteArray length = file.read(4);
            const qint64 bytes = qint64(uint8_t(length[0])) | qint64(uint8_t(length[1])) << 8 |
                                 qint64(uint8_t(length[2])) << 16 | qint64(uint8_t(length[3])) << 24;
            QVERIFY(file.seek(corridor));
            QCOMPARE(file.write(QByteArray(int((bytes + 511) / 512 * 512), '\0')), (bytes + 511) / 512 * 512);
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        QCoreApplication::processEvents();
        const int first = m.tbPicSel->minimum();
        m.tbPicSel->setValue(first + 4);
        QCOMPARE(m.lblPicTime->text(), QStringLiteral("09/03/2006  14:20:04"));
        m.tbPicSel->setValue(first + 5);
        QCOMPARE(m.lblPicTime->text(), QStringLiteral("Data reads error !"));
        QVERIFY(m.View.FormCanvasDrawn.isEmpty());
        m.tbPicSel->setValue(first + 6);
        QCOMPARE(m.lblPicTime->text(), QStringLiteral("09/03/2006  14:20:06"));

        // The split view shows header 2's other fifteen cameras.
        m.tbPicSel->setValue(first + 2);
        QCOMPARE(m.lblPicTime->text(), QStringLiteral("09/03/2006  14:20:02"));
        m.View.SelChannel = 14;
        m.tbPicSel->setValue(first + 1);
        QCOMPARE(m.lblPicTime->text(), QStringLiteral("09/03/2006  14:20:01"));
        m.tbPicSel->setValue(first + 2);
        QCOMPARE(m.lblPicTime->text(), QStringLiteral("Data reads error !"));
        QVERIFY(m.View.FormCanvasDrawn.isEmpty());
        m.tbPicSel->setValue(first + 3);
        QCOMPARE(m.lblPicTime->text(), QStringLiteral("09/03/2006  14:20:03"));
    }
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    ViewsOnMediaTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ViewsOnMediaTest.moc"
