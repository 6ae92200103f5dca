// Every picture of a recording can be reached: the position bar shows each
// one somewhere in its range and the last one at its maximum, the time
// search finds each by its time, and the export dialog's two ends take each.
// The disk comes from the tests' own recorder image, not from the media
// writer, and the pictures are judged by their own times and sectors.
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>

#include <map>

#include "shell/QuillonApplication.h"
#include "shell/common/SkinLabel.h"
#include "shell/export/TExport.h"
#include "shell/source/ListRows.h"
#include "storage/records/IndexRecords.h"
#include "tests/shell/FormOnMedia.h"
#include "tests/storage/RecorderImage.h"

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

}  // namespace

class RecordingReachTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;
    shell::StartForms forms_;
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
        const QString path = media_.path(QStringLiteral("reach.img"));
        QVERIFY(image.save(path.toStdString()));
        forms_ = media_.start(path);
        QCOMPARE(form().Source.DiskIndexCounts[0], 3);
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
        TExport dialog(m, request);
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
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    RecordingReachTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RecordingReachTest.moc"
