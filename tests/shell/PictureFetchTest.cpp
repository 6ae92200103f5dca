// The picture fetch and paint over recording files and disk images: where a
// position lands, the audio a forward move starts, the first fetch over
// unreadable blocks, position 0 of an entry, and a picture whose decoder
// fails.
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeView>
#include <QTest>

#include <algorithm>
#include <map>

#include "shell/QuillonApplication.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/TimeTexts.h"
#include "storage/records/IndexRecords.h"
#include "tests/shell/FormOnMedia.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/SparseImage.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "tools/mpeg4fixtures/Mpeg4Recording.h"
#include "ui/MessageBoxScript.h"

namespace {

using mediawriter::Recording;
using shell_test::FormOnMedia;
using mediawriter::WrittenPicture;
using mediawriter::WrittenRecording;

constexpr uint64_t kBlockBytes = 2'097'152;

// Twelve pictures a second apart, three to a block, each block with its audio part.
Recording fourBlocks() {
    Recording r;
    r.pictures = 12;
    r.picturesPerBlock = 3;
    r.fps = 1;
    r.audio = true;
    return r;
}

void click(shell::SkinImage* image) { QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(4, 4)); }

QString timeTextOf(const WrittenPicture& picture) {
    return QString::fromStdString(FormatPictureTime(2, picture.time.dateHalf(), picture.time.timeHalf()));
}

// The audio part k of a block of `items` items, as the player gets it.
std::vector<uint8_t> audioPart(const QString& file, const mediawriter::WrittenBlock& block, uint32_t items,
                               uint32_t part) {
    const uint32_t skipped = block.audioDataSectors * part / items;
    return shell_test::FormOnMedia::sectors(file, *block.audioSector + 1 + skipped, block.audioDataSectors - skipped);
}

std::vector<uint8_t> bufferOf(const TMarlet& m) {
    return std::vector<uint8_t>(m.Audio.AudioBuffer.begin(), m.Audio.AudioBuffer.end());
}

}  // namespace

class PictureFetchTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;

private slots:
    void initTestCase() {
        QVERIFY(media_.valid());
        QVERIFY(QDir::setCurrent(media_.newFolder(QStringLiteral("start"))));
    }

    void cleanup() { qunsetenv("QUILLON_DRIVES"); }

    void aPositionSweepPlacesPicturesAndStartsEachBlocksAudioForward_data() {
        QTest::addColumn<bool>("onDisk");
        QTest::newRow("recording file") << false;
        QTest::newRow("disk image") << true;
    }

    // Four items to a block: the audio part and three pictures, so a block's
    // positions 0..74 are item 0, 75..149 item 1, 150..224 item 2, 225..299 item 3.
    void aPositionSweepPlacesPicturesAndStartsEachBlocksAudioForward() {
        QFETCH(bool, onDisk);
        QString file;
        WrittenRecording written;
        shell::StartForms forms;
        if (onDisk) {
            file = media_.path("sweep.img");
            mediawriter::DefaultDiskWriter disk(file.toStdString());
            written = disk.area1().addRecording(fourBlocks());
            disk.finish();
            forms = media_.start(file);
        } else {
            const QString folder = media_.newFolder(QStringLiteral("sweep"));
            file = folder + "/SWEEP.VOD";
            written = mediawriter::writeVodFile(file.toStdString(), fourBlocks());
            forms = media_.start(QString(), folder);
        }
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.FileMode->isChecked(), !onDisk);
        // Every block is reached, the last one included.
        QCOMPARE(m.tbPicSel->maximum(), 4 * 300 - 1);

        struct Step {
            const char* name;
            int position;
            int block;
            int picture;  // of the block
            int audioBlock;
            uint32_t audioPart;
        };
        const Step steps[] = {
            {.name = "forward in block 0: its audio from the picture's item on", .position = 100, .block = 0,
             .picture = 0, .audioBlock = 0, .audioPart = 1},
            {.name = "its last item", .position = 250, .block = 0, .picture = 2, .audioBlock = 0, .audioPart = 1},
            {.name = "into block 1: its audio from the start, item 0 taken as 1", .position = 330, .block = 1,
             .picture = 0, .audioBlock = 1, .audioPart = 0},
            {.name = "into block 2 at its last item: the audio from part 3", .position = 899, .block = 2,
             .picture = 2, .audioBlock = 2, .audioPart = 3},
            {.name = "back into block 1: no audio", .position = 450, .block = 1, .picture = 1, .audioBlock = 2,
             .audioPart = 3},
        };
        for (const Step& step : steps) {
            const WrittenPicture& picture = written.blocks[size_t(step.block)].pictures[size_t(step.picture)];
            m.tbPicSel->setValue(step.position);
            QVERIFY2(m.Fetch.readState().CurBlock == step.block, step.name);
            QVERIFY2(m.Fetch.readState().CurPicture == uint32_t(step.picture + 1), step.name);
            QVERIFY2(m.Fetch.readState().CurPicAddr == picture.sector, step.name);
            QVERIFY2(m.lblPicTime->text() == timeTextOf(picture), step.name);
            QVERIFY2(m.Position.PictureSizeCode == 5, step.name);
            QVERIFY2(bufferOf(m) == audioPart(file, written.blocks[size_t(step.audioBlock)], 4, step.audioPart),
                     step.name);
        }
    }

    void steppingForwardAndBackShowsOnePictureAtEachPosition_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("plain, with sound") << QStringLiteral("plain");
        QTest::newRow("multiplexed, with sound") << QStringLiteral("multiplexed");
        QTest::newRow("MPEG-4 with sound") << QStringLiteral("mpeg4 sound");
        QTest::newRow("MPEG-4 without sound") << QStringLiteral("mpeg4");
    }

    // After a row click, twelve steps forward and twelve back: each position
    // shows one picture (or group) whichever way it is reached, the one the
    // redraw shows there too; on the JPEG rows (an audio part and 99
    // pictures a second apart to a block, three positions to an item) it is
    // the picture the position names, judged by the time it carries. The
    // first drag and the first play tick after a click show the picture at
    // their position too.
    void steppingForwardAndBackShowsOnePictureAtEachPosition() {
        QFETCH(QString, kind);
        const bool mpeg4 = kind.startsWith(QStringLiteral("mpeg4"));
        const QString image = media_.path(QStringLiteral("steps-%1.img").arg(QTest::currentDataTag()));
        WrittenRecording written;
        {
            mediawriter::DefaultDiskWriter disk(image.toStdString(), {.sizeBytes = 64ull << 20});
            Recording r;
            if (mpeg4) {
                r = mpeg4fixtures::mpeg4Recording({.groups = 6,
                                                  .framesPerGroup = 5,
                                                  .framesPerSecond = 5,
                                                  .audio = kind == QStringLiteral("mpeg4 sound"),
                                                  .quantizer = 10,
                                                  .groupsPerBlock = 3});
            } else {
                r.pictures = 198;
                r.picturesPerBlock = 99;
                r.fps = 1;
                r.audio = true;
                if (kind == QStringLiteral("multiplexed")) {
                    r.muxType = 2;
                    r.width = 720;
                }
            }
            written = disk.area1().addRecording(r);
            disk.finish();
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        if (kind == QStringLiteral("multiplexed")) QVERIFY(m.runMuxHandler("Zumra8835Click", nullptr));
        const auto clickRow = [&m] {
            m.NVRlstvwRecClick(m.DisklstvwRec);
            QCoreApplication::processEvents();
        };
        // Item 0 of a block is its audio part; its positions show the block's first picture.
        const auto timeAt = [&written](int position) {
            const mediawriter::WrittenBlock& block = written.blocks[size_t(position / 300)];
            const uint32_t item = uint32_t(position % 300) * uint32_t(block.pictures.size() + 1) / 300;
            return timeTextOf(block.pictures[std::max(item, 1u) - 1]);
        };
        clickRow();

        struct Shown {
            uint32_t picture;
            QString time;
        };
        const auto shown = [&] {
            return Shown{mpeg4 ? m.Mpeg4.Mpeg4Block() : m.Fetch.readState().CurPicAddr, m.lblPicTime->text()};
        };
        std::map<int, Shown> seen;
        const auto check = [&](const char* how) {
            const int position = m.tbPicSel->value();
            const Shown fetched = shown();
            const QString where = QStringLiteral("%1 at %2").arg(QLatin1String(how)).arg(position);
            if (!mpeg4) QCOMPARE(fetched.time, timeAt(position));
            m.WMPaint();
            QVERIFY2(shown().picture == fetched.picture, qPrintable(where + QStringLiteral(": the redraw differs")));
            const auto [before, first] = seen.try_emplace(position, fetched);
            QVERIFY2(before->second.picture == fetched.picture && before->second.time == fetched.time,
                     qPrintable(where));
        };
        check("the click");
        const int clicked = m.tbPicSel->value();
        for (int step = 0; step < 12; ++step) {
            click(m.right_pic);
            check("forward");
        }
        QVERIFY(m.tbPicSel->value() > clicked);
        for (int step = 0; step < 12; ++step) {
            click(m.left_pic);
            check("back");
        }
        QCOMPARE(m.tbPicSel->value(), clicked);
        if (mpeg4) return;

        clickRow();
        m.tbPicSel->setValue(250);
        QCOMPARE(m.lblPicTime->text(), timeAt(250));

        clickRow();
        m.btnPlayMouseUp(m.btnPlay);
        QTRY_VERIFY(m.tbPicSel->value() > 0);
        QCOMPARE(m.lblPicTime->text(), timeAt(m.tbPicSel->value()));
        m.btnStopMouseUp(m.btnStop);
    }

    // Block 2048 of a recording file lies at byte 4 GiB; every header before it is zeros.
    void theFirstFetchWalksPastUnreadableBlocksToTheFirstReadableOne() {
        const QString folder = media_.newFolder(QStringLiteral("large"));
        const QString source = media_.path("one-block.VOD");
        Recording one = fourBlocks();
        one.pictures = 3;
        const WrittenRecording written = mediawriter::writeVodFile(source.toStdString(), one);
        const std::vector<uint8_t> block = shell_test::FormOnMedia::sectors(source, 0, 4096);
        {
            mediawriter::SparseImage large((folder + "/LARGE.VOD").toStdString(), 2049 * kBlockBytes);
        }
        ui::MessageBoxScript boxes;
        shell::StartForms forms = media_.start(QString(), folder);
        TMarlet& m = *forms.marlet;
        QVERIFY(boxes.shown().empty());
        QCOMPARE(m.tbPicSel->maximum(), 2049 * 300 - 1);

        // Nothing readable: the position goes to the end and nothing is drawn.
        m.lstvwRecFileClick(nullptr);
        m.tbPicSel->setValue(7);
        QCOMPARE(m.tbPicSel->value(), 2049 * 300 - 1);
        // That counts as the entry's first fetch: a move after it stays where it goes.
        m.tbPicSel->setValue(8);
        QCOMPARE(m.tbPicSel->value(), 8);

        {
            mediawriter::SparseImage large((folder + "/LARGE.VOD").toStdString(), 2049 * kBlockBytes);
            large.writeBytes(2048 * kBlockBytes, block);
        }
        m.lstvwRecFileClick(nullptr);
        m.tbPicSel->setValue(7);
        QCOMPARE(m.tbPicSel->value(), 2048 * 300);
        QCOMPARE(m.Fetch.readState().CurBlock, 2048);
        QCOMPARE(m.Fetch.readState().CurPicAddr, 2048 * 4096 + written.blocks[0].pictures[0].sector);
        QCOMPARE(m.lblPicTime->text(), timeTextOf(written.blocks[0].pictures[0]));
        QCOMPARE(m.Position.PictureSizeCode, 5);
    }

    void positionZeroReadsFromTheEntryStartAgain() {
        const QString image = media_.path("restore.img");
        WrittenRecording written;
        {
            mediawriter::DefaultDiskWriter disk(image.toStdString());
            written = disk.area1().addRecording(fourBlocks());
            disk.finish();
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.Position.EntryStart, written.firstSector());
        m.tbPicSel->setValue(5);
        // The row's first sector says something else: the fetch goes by the
        // entry's start, and the index table is not written.
        uint8_t* first = m.Source.EntryTable.data() + 16;
        first[1] ^= 0x10;
        const uint32_t elsewhere = FormOnMedia::rowFirstSector(m, 0);
        QVERIFY(elsewhere != written.firstSector());
        m.tbPicSel->setValue(0);
        QCOMPARE(FormOnMedia::rowFirstSector(m, 0), elsewhere);
        QCOMPARE(m.Fetch.readState().CurPicAddr, written.blocks[0].pictures[0].sector);
    }

    // Picture 10 of a wide recording is cut after 100 bytes: the JPEG picture class
    // fails on it, the error is shown, and the paint draws again afterwards.
    void aPictureTheJpegClassCannotDecodeIsReportedAndALaterPaintDraws() {
        const QString image = media_.path("wide.img");
        {
            mediawriter::WideDiskWriter disk(image.toStdString());
            Recording r;
            r.pictures = 20;
            r.channelMask = 0x03;
            r.width = 360;
            r.height = 288;
            const WrittenRecording written = disk.addRecording(r);
            disk.finish();
            std::vector<uint8_t> cut(512 - 100, 0);
            const uint64_t picture = uint64_t(written.blocks[0].pictures[10].sector) * 512;
            disk.image().writeBytes(picture + 100, cut);
            const uint8_t shortLength[4] = {100, 0, 0, 0};
            disk.image().writeBytes(picture + 8, shortLength);
        }
        ui::MessageBoxScript boxes;
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        QVERIFY(boxes.shown().empty());
        QVERIFY(!m.View.ChannelBitmaps[0].isNull());

        m.tbPicSel->setValue(125);  // item 125 x 20 / 250 = 10
        QCOMPARE(int(boxes.shown().size()), 1);
        QVERIFY(boxes.shown()[0].text.startsWith(QStringLiteral("JPEG error #")));

        // A redraw is refused while a fetch runs: the one below shows that the
        // fetch the error ended let go.
        m.tbPicSel->setValue(150);  // item 12, channel 1
        m.View.ChannelBitmaps[0] = QImage();
        m.requestRedraw();
        QCoreApplication::processEvents();
        QCOMPARE(int(boxes.shown().size()), 1);
        QVERIFY(!m.View.ChannelBitmaps[0].isNull());
    }
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    PictureFetchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PictureFetchTest.moc"
