// Every picture of a recording can be reached: the position bar shows each
// one somewhere in its range and the last one at its maximum, the time
// search finds each by its time, the export dialog's two ends take each, and
// the step images show each once, in order, from one end to the other. The
// default-format disk comes from the tests' own recorder image, not from the
// media writer, which writes the other kinds of recording for the steps; the
// pictures are judged by their own times and sectors.
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>

#include <map>
#include <optional>

#include "shell/QuillonApplication.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "shell/export/TExport.h"
#include "export/walks/StreamChain5802.h"
#include "shell/source/ListRows.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/TNoxTool.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Le.h"
#include "tests/shell/FormOnMedia.h"
#include "tests/storage/RecorderImage.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "tools/mpeg4fixtures/Mpeg4Recording.h"

namespace {

using storage_test::ImagePicture;
using storage_test::ImageRecording;
using storage_test::RecorderMoment;
using storage_test::RecordingPlan;

QString textOf(const ImagePicture& picture) { return QString::fromStdString(picture.time.palText()); }

// The list position of the recording that starts at the sector.
int listPositionOf(const TMarlet& m, uint32_t firstSector) {
    const auto& list = m.Source.DiskIndexLists[0];
    for (int i = 0; i < m.Source.DiskIndexCounts[0]; ++i) {
        if (shell_test::FormOnMedia::rowFirstSector(m, size_t(list[size_t(i)])) == firstSector) return i;
    }
    return -1;
}

// What the view shows after a step, as text, so that a wrong one names itself.
QString sectorShown(uint32_t sector) { return QStringLiteral("picture at %1").arg(sector); }
QString frameShown(uint32_t group, int32_t frame) { return QStringLiteral("group at %1, frame %2").arg(group).arg(frame); }
QString headerShown(uint32_t positionNumber) { return QStringLiteral("stream header %1").arg(positionNumber); }

std::vector<QString> picturesOf(const mediawriter::WrittenRecording& written) {
    std::vector<QString> shown;
    for (const mediawriter::WrittenBlock& block : written.blocks) {
        for (const mediawriter::WrittenPicture& picture : block.pictures) shown.push_back(sectorShown(picture.sector));
    }
    return shown;
}

// The pictures a step lands on in the split view of cameras that take turns:
// at a block's first picture every camera shows its first of the block, so
// the next cameras' first pictures change nothing and are stepped over.
std::vector<QString> splitStepsOf(const mediawriter::WrittenRecording& written, size_t cameras) {
    std::vector<QString> shown;
    for (const mediawriter::WrittenBlock& block : written.blocks) {
        for (size_t i = 0; i < block.pictures.size(); ++i) {
            if (i == 0 || i >= cameras) shown.push_back(sectorShown(block.pictures[i].sector));
        }
    }
    return shown;
}

void click(shell::SkinImage* image) {
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(4, 4));
    QCoreApplication::processEvents();
}

}  // namespace

class RecordingReachTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;
    shell::StartForms forms_;
    QString image_;
    std::vector<ImageRecording> recordings_;

    TMarlet& form() { return *forms_.marlet; }

    void show(const ImageRecording& recording) {
        TMarlet& m = form();
        const int row = listPositionOf(m, recording.firstSector);
        QVERIFY(row >= 0);
        shell::selectRow(m.DisklstvwRec, row);
        m.NVRlstvwRecClick(m.DisklstvwRec);
        QCoreApplication::processEvents();
    }

    // Each picture's first position on the bar, by a sweep over the whole range.
    std::map<uint32_t, int> sweepBar(const ImageRecording& recording) {
        TMarlet& m = form();
        std::map<uint32_t, QString> times;
        for (const ImagePicture& picture : recording.pictures()) times[picture.sector] = textOf(picture);
        std::map<uint32_t, int> firstPosition;
        for (int position = 0; position <= m.tbPicSel->maximum(); ++position) {
            m.tbPicSel->setValue(position);
            const uint32_t shown = m.Fetch.readState().CurPicAddr;
            if (!times.count(shown) || m.lblPicTime->text() != times[shown]) {
                qWarning("position %d shows sector %u, %s", position, shown, qPrintable(m.lblPicTime->text()));
                return {};
            }
            firstPosition.try_emplace(shown, position);
        }
        return firstPosition;
    }

private slots:
    void initTestCase() {
        QVERIFY(media_.valid());
        QVERIFY(QDir::setCurrent(media_.newFolder(QStringLiteral("start"))));
        storage_test::RecorderImage image;
        const RecorderMoment nine{2011, 3, 14, 9, 0, 0};
        recordings_.push_back(image.add({.picturesPerBlock = {5}, .audio = true, .start = nine}));
        recordings_.push_back(image.add({.picturesPerBlock = {4, 3}, .audio = false, .start = nine.plusSeconds(3600)}));
        recordings_.push_back(
            image.add({.picturesPerBlock = {3, 4, 2, 5, 3}, .audio = true, .start = nine.plusSeconds(7200)}));
        // Seven and nine pictures: 300 positions do not divide by either.
        recordings_.push_back(image.add({.picturesPerBlock = {7, 9}, .audio = false, .start = nine.plusSeconds(10800)}));
        image_ = media_.path(QStringLiteral("reach.img"));
        QVERIFY(image.save(image_.toStdString()));
        forms_ = media_.start(image_);
        QCOMPARE(form().Source.DiskIndexCounts[0], int(recordings_.size()));
    }

    void cleanupTestCase() {
        forms_ = {};
        qunsetenv("QUILLON_DRIVES");
    }

    void theBarReachesEveryPictureAndEndsOnTheLast_data() {
        QTest::addColumn<int>("recording");
        QTest::newRow("one block") << 0;
        QTest::newRow("two blocks") << 1;
        QTest::newRow("five blocks") << 2;
    }

    void theBarReachesEveryPictureAndEndsOnTheLast() {
        QFETCH(int, recording);
        const ImageRecording& r = recordings_[size_t(recording)];
        show(r);
        TMarlet& m = form();
        QCOMPARE(m.tbPicSel->maximum(), int(r.blocks.size()) * 300 - 1);
        const std::map<uint32_t, int> reached = sweepBar(r);
        QCOMPARE(reached.size(), r.pictures().size());
        QCOMPARE(m.tbPicSel->value(), m.tbPicSel->maximum());
        QCOMPARE(m.Fetch.readState().CurPicAddr, r.pictures().back().sector);
        QCOMPARE(m.lblPicTime->text(), textOf(r.pictures().back()));
    }

    void theTimeSearchFindsEveryPicture_data() { theBarReachesEveryPictureAndEndsOnTheLast_data(); }

    void theTimeSearchFindsEveryPicture() {
        QFETCH(int, recording);
        const ImageRecording& r = recordings_[size_t(recording)];
        TMarlet& m = form();
        for (const ImagePicture& picture : r.pictures()) {
            const RecorderMoment& t = picture.time;
            m.dtpDate->setDate(QDate(t.year, t.month, t.day));
            m.dtpTime->setTime(QTime(t.hour, t.minute, t.second));
            m.btnFileSearchClick(nullptr);
            QCoreApplication::processEvents();
            QCOMPARE(m.Fetch.readState().CurPicAddr, picture.sector);
            QCOMPARE(m.lblPicTime->text(), textOf(picture));
        }
    }

    void theExportDialogsEndsTakeEveryPicture_data() { theBarReachesEveryPictureAndEndsOnTheLast_data(); }

    void theExportDialogsEndsTakeEveryPicture() {
        QFETCH(int, recording);
        const ImageRecording& r = recordings_[size_t(recording)];
        show(r);
        TMarlet& m = form();
        const std::map<uint32_t, int> positions = sweepBar(r);
        QCOMPARE(positions.size(), r.pictures().size());
        exporting::TExportRequest request;
        request.Disk = m.Source.CurDisk;
        request.VideoStandard = m.Position.VideoStandard;
        request.Entry = TEntryRow::read(m.Source.diskRow(m.Source.EntryTable, TEntryRow::kBytes));
        QVERIFY(request.Entry);
        TExport dialog(m.exportDialogHost(), request);
        QCOMPARE(dialog.tbEnd->maximum(), m.tbPicSel->maximum());
        for (const ImagePicture& picture : r.pictures()) {
            const int position = positions.at(picture.sector);
            dialog.tbEnd->setValue(dialog.tbEnd->maximum());
            dialog.tbStart->setValue(position);
            dialog.tbEnd->setValue(position);
            QCOMPARE(dialog.range().StartAddress, picture.sector);
            QCOMPARE(dialog.range().EndAddress, picture.sector);
            QCOMPARE(dialog.lblStart->text(), textOf(picture));
            QCOMPARE(dialog.lblEnd->text(), textOf(picture));
        }
        dialog.btnExitClick(dialog.btnExit);
    }

    // A 5802 recording whose headers lie unevenly apart (the sector of a
    // position's header does not follow from the recording's bounds), with
    // the next recording's first header right after its last: at every bar
    // position p every road shows the recording's header p - minimum (the
    // first at the minimum, the last at the maximum), and the export
    // dialog's two ends and its export walk count the same way from their
    // own minimum.
    void everyRoadShowsTheStreamHeaderOfItsPosition() {
        forms_ = {};
        const QString image = media_.path(QStringLiteral("uneven5802.img"));
        std::vector<mediawriter::WrittenHeader5802> headers;
        uint32_t nextFirstSector = 0;
        {
            mediawriter::Disk5802Writer disk(image.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            mediawriter::StreamRecording5802 shown;
            shown.headers = 6;
            shown.channels = 2;
            shown.sectorsAfterHeader = {0, 300, 0, 0, 900};
            headers = streams.addRecording(shown).headers;
            mediawriter::StreamRecording5802 next;
            next.headers = 3;
            next.firstPosition = 100;
            next.start.Hour = 12;
            nextFirstSector = streams.addRecording(next).headers.front().sector;
            streams.finish();
        }
        forms_ = media_.start(image);
        TMarlet& m = form();
        QCOMPARE(m.Source.DiskIndexCounts[0], 2);
        const auto row = TEntryRow5802::read(m.Source.diskRow(m.Source.EntryTable5802, sizeof(TEntryRow5802)));
        QVERIFY(row);
        QCOMPARE(row->FirstSector, headers.front().sector);
        QVERIFY(headers.back().sector < nextFirstSector);
        const int minimum = m.tbPicSel->minimum();
        QCOMPARE(m.tbPicSel->maximum(), minimum + int(headers.size()) - 1);
        const auto shown = [&m] {
            return headerShown(TBlockHeader5802::read(m.Fetch.readState().StreamBlockHeader)->PositionNumber);
        };
        const auto headerAt = [&](int position) {
            return headerShown(headers.at(size_t(position - minimum)).positionNumber);
        };

        // The selection.
        QCOMPARE(m.tbPicSel->value(), minimum);
        QCOMPARE(shown(), headerAt(minimum));
        // A drag, to every position from the far end back and then forward.
        for (int position = m.tbPicSel->maximum(); position >= minimum; --position) {
            m.tbPicSel->setValue(position);
            QCOMPARE(shown(), headerAt(position));
        }
        for (int position = minimum + 1; position <= m.tbPicSel->maximum(); ++position) {
            m.tbPicSel->setValue(position);
            QCOMPARE(shown(), headerAt(position));
        }
        // A play tick at normal speed forward, from the first position.
        m.tbPicSel->setValue(minimum);
        {
            const QScopedValueRollback inTick(m.Playback.InTick, uint8_t(1));
            for (int position = minimum + 1; position <= m.tbPicSel->maximum(); ++position) {
                m.tbPicSel->setValue(position);
                QCOMPARE(shown(), headerAt(position));
            }
        }
        // The steps, both ways.
        m.tbPicSel->setValue(minimum);
        for (int position = minimum + 1; position <= m.tbPicSel->maximum(); ++position) {
            click(m.right_pic);
            QCOMPARE(m.tbPicSel->value(), position);
            QCOMPARE(shown(), headerAt(position));
        }
        for (int position = m.tbPicSel->maximum() - 1; position >= minimum; --position) {
            click(m.left_pic);
            QCOMPARE(m.tbPicSel->value(), position);
            QCOMPARE(shown(), headerAt(position));
        }
        // The time search, from the last header but one (a row's end second
        // belongs to no row) to the first.
        m.tbPicSel->setValue(m.tbPicSel->maximum());
        for (size_t h = headers.size() - 1; h-- > 0;) {
            const TRecTime2000& t = headers[h].time;
            m.dtpDate->setDate(QDate(2000 + t.Year, t.Month, t.Day));
            m.dtpTime->setTime(QTime(t.Hour, t.Minute, t.Second));
            m.btnFileSearchClick(nullptr);
            QCoreApplication::processEvents();
            QCOMPARE(m.tbPicSel->value(), minimum + int(h));
            QCOMPARE(shown(), headerShown(headers[h].positionNumber));
        }

        // The export dialog's ends, and the range its export walks.
        m.View.SelChannel = 1;
        exporting::TExportRequest request;
        request.Disk = m.Source.CurDisk;
        request.VideoStandard = m.Position.VideoStandard;
        request.Entry5802 = row;
        TExport dialog(m.exportDialogHost(), request);
        const int last = dialog.tbEnd->maximum();
        QCOMPARE(last - dialog.tbEnd->minimum(), m.tbPicSel->maximum() - minimum);
        for (int position = dialog.tbStart->minimum(); position <= last; ++position) {
            const size_t h = size_t(position - dialog.tbStart->minimum());
            dialog.tbEnd->setValue(last);
            dialog.tbStart->setValue(position);
            dialog.tbEnd->setValue(position);
            QCOMPARE(dialog.range().StartAddress, headers[h].pictureSectors.front());
            QCOMPARE(dialog.range().EndAddress, headers[h].pictureSectors.front());
            const exporting::ExportJob job = dialog.exportJob();
            QCOMPARE(records::le32(job.range.StartStreamHeader.data() + 152), headers[h].positionNumber);
            exporting::StreamChain5802 chain(NoxTool, request.Disk, *row, uint32_t(job.range.StartPosition),
                                             uint32_t(job.range.EndPosition));
            QVERIFY(chain.start());
            QCOMPARE(chain.header().PositionNumber, headers[h].positionNumber);
            QVERIFY(!chain.advance());
        }
        exporting::StreamChain5802 whole(NoxTool, request.Disk, *row, 0, uint32_t(last));
        QVERIFY(whole.start());
        std::vector<QString> walked{headerShown(whole.header().PositionNumber)};
        while (whole.advance()) walked.push_back(headerShown(whole.header().PositionNumber));
        std::vector<QString> expected;
        for (const mediawriter::WrittenHeader5802& header : headers) expected.push_back(headerShown(header.positionNumber));
        QCOMPARE(walked, expected);
        dialog.btnExitClick(dialog.btnExit);
        m.View.SelChannel = 0;
    }

    void theStepsShowEveryPictureOnceInOrderEachWay_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"default, with sound", "default, without sound", "multiplexed", "MPEG-4",
                                 "wide split", "NVR file", "5802"}) {
            QTest::newRow(kind) << QString::fromLatin1(kind);
        }
    }

    // From the recording's first picture the forward step shows every
    // picture after it once, in order, then stays on the last; from there
    // the backward step shows them all again the other way and stays on the
    // first. MPEG-4 recordings step through the frames of their groups, 5802
    // disks through the headers of their stream, split views of cameras in
    // turn through the pictures that change what they show.
    void theStepsShowEveryPictureOnceInOrderEachWay() {
        QFETCH(QString, kind);
        std::vector<QString> pictures;
        std::optional<QString> lastPicture;  // the recording's, when the steps leave pictures out
        forms_ = {};
        if (kind.startsWith(QStringLiteral("default"))) {
            const ImageRecording& r = recordings_[kind == QStringLiteral("default, with sound") ? 2 : 3];
            forms_ = media_.start(image_);
            show(r);
            for (const ImagePicture& picture : r.pictures()) pictures.push_back(sectorShown(picture.sector));
        } else if (kind == QStringLiteral("multiplexed") || kind == QStringLiteral("MPEG-4")) {
            const QString image = media_.path(kind + QStringLiteral(".img"));
            mediawriter::DefaultDiskWriter disk(image.toStdString(), {.sizeBytes = 64ull << 20});
            mediawriter::Recording r;
            if (kind == QStringLiteral("MPEG-4")) {
                r = mpeg4fixtures::mpeg4Recording(
                    {.groups = 5, .framesPerGroup = 4, .framesPerSecond = 4, .quantizer = 10, .groupsPerBlock = 3});
            } else {
                r.pictures = 22;
                r.picturesPerBlock = 9;
                r.audio = true;
                r.muxType = 2;
                r.width = 720;
            }
            const mediawriter::WrittenRecording written = disk.area1().addRecording(r);
            disk.finish();
            forms_ = media_.start(image);
            if (kind == QStringLiteral("MPEG-4")) {
                for (const mediawriter::WrittenBlock& block : written.blocks) {
                    for (const mediawriter::WrittenPicture& group : block.pictures) {
                        for (int32_t frame = 1; frame <= 4; ++frame) pictures.push_back(frameShown(group.sector, frame));
                    }
                }
            } else {
                QVERIFY(form().runMuxHandler("Zumra8835Click", nullptr));
                pictures = picturesOf(written);
            }
        } else if (kind == QStringLiteral("wide split")) {
            const QString image = media_.path(QStringLiteral("wide.img"));
            mediawriter::WideDiskWriter disk(image.toStdString());
            mediawriter::Recording r;
            r.pictures = 26;
            r.picturesPerBlock = 10;
            r.audio = true;
            r.width = 720;
            r.channelMask = 0xFF;
            const mediawriter::WrittenRecording written = disk.addRecording(r);
            pictures = splitStepsOf(written, 8);
            lastPicture = picturesOf(written).back();
            disk.finish();
            forms_ = media_.start(image);
        } else if (kind == QStringLiteral("NVR file")) {
            const QString folder = media_.newFolder(QStringLiteral("nvr"));
            mediawriter::Recording r;
            r.pictures = 14;
            r.picturesPerBlock = 6;
            r.audio = true;
            r.channelMask = 0x0F;
            const mediawriter::WrittenRecording written =
                mediawriter::writeVodFile((folder + QStringLiteral("/NVR.VOD")).toStdString(), r, {.nvr = true});
            pictures = splitStepsOf(written, 4);
            lastPicture = picturesOf(written).back();
            forms_ = media_.start(QString(), folder);
        } else {
            const QString image = media_.path(QStringLiteral("stream.img"));
            mediawriter::Disk5802Writer disk(image.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            mediawriter::StreamRecording5802 recording;
            recording.headers = 7;
            for (const mediawriter::WrittenHeader5802& header : streams.addRecording(recording).headers) {
                pictures.push_back(headerShown(header.positionNumber));
            }
            streams.finish();
            forms_ = media_.start(image);
        }
        TMarlet& m = form();
        QCoreApplication::processEvents();
        const auto shown = [&m, &kind] {
            if (kind == QStringLiteral("MPEG-4")) return frameShown(m.Mpeg4.Mpeg4Block(), m.Mpeg4.Mpeg4LastFrame());
            if (kind == QStringLiteral("5802")) {
                return headerShown(TBlockHeader5802::read(m.Fetch.readState().StreamBlockHeader)->PositionNumber);
            }
            return sectorShown(m.Fetch.readState().CurPicAddr);
        };
        QVERIFY(pictures.size() > 2);
        // The split view shows every channel's first picture at the start.
        if (kind != QStringLiteral("wide split")) QCOMPARE(shown(), pictures.front());
        for (size_t i = 1; i < pictures.size(); ++i) {
            click(m.right_pic);
            QCOMPARE(shown(), pictures[i]);
        }
        // A split view goes on to the end of the last picture's positions: its last camera's.
        click(m.right_pic);
        QCOMPARE(shown(), lastPicture.value_or(pictures.back()));
        for (size_t i = pictures.size() - 1; i-- > 0;) {
            click(m.left_pic);
            QCOMPARE(shown(), pictures[i]);
        }
        click(m.left_pic);
        QCOMPARE(shown(), pictures.front());
    }
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    RecordingReachTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RecordingReachTest.moc"
