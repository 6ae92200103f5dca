// The row selections on the offscreen platform: a standard a picture names
// refills the list once and keeps the row, a first block that cannot be read
// is passed once and never again, a filtered File Mode list reads one file
// in the fetch and the view, and a recording that cannot be read (a file
// without a block among them) never shows another one's time.
#include <QDir>
#include <QLabel>
#include <QDateEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>

#include "platform/Trace.h"
#include "shell/MarletAutomationViewer.h"
#include "shell/QuillonApplication.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinLabel.h"
#include "storage/TimeTexts.h"
#include "storage/records/IndexRecords.h"
#include "tests/shell/FormOnMedia.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "ui/MessageBoxScript.h"

namespace {

using mediawriter::Recording;
using shell_test::FormOnMedia;
using mediawriter::RecordingType;
using mediawriter::WrittenPicture;
using mediawriter::WrittenRecording;

// TRecTime fields: Year, Day, Month, Minute, Hour, type byte, Second.
Recording recording(RecordingType type, TRecTime start, uint32_t pictures, uint16_t height = 288) {
    Recording r;
    r.type = type;
    r.start = start;
    r.pictures = pictures;
    r.height = height;
    r.fps = 1;
    return r;
}

void clickRow(QTreeView* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 2)).center());
}

int selectedRow(const QTreeView* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void chooseItem(shell::RadioGroup* group, int item) {
    QRadioButton* button = group->button(item);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

QString timeTextOf(const WrittenPicture& picture, int standard) {
    return QString::fromStdString(FormatPictureTime(standard, picture.time.dateHalf(), picture.time.timeHalf()));
}

}  // namespace

class SelectionTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;

private slots:
    void initTestCase() {
        QVERIFY(media_.valid());
        QVERIFY(QDir::setCurrent(media_.newFolder(QStringLiteral("start"))));
    }

    void cleanup() { qunsetenv("QUILLON_DRIVES"); }

    void aStandardChangeRefillsTheListOnceAndKeepsTheRow() {
        const QString image = media_.path("standards.img");
        {
            mediawriter::DefaultDiskWriter disk(image.toStdString());
            disk.area1().addRecording(recording(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 10));
            disk.area1().addRecording(recording(RecordingType::Timer, {2006, 8, 3, 10, 11, 0, 20}, 10, 240));
            disk.finish();
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.Position.VideoStandard, 2);
        QCOMPARE(m.ntsc_or_pal->text(), QStringLiteral("PAL"));
        QSignalSpy refills(m.DisklstvwRec->model(), &QAbstractItemModel::modelReset);

        clickRow(m.DisklstvwRec, 1);
        QCOMPARE(refills.count(), 1);
        QCOMPARE(m.Position.VideoStandard, 1);
        QCOMPARE(m.Source.CurEntry, 1);
        QCOMPARE(selectedRow(m.DisklstvwRec), 1);
        QCOMPARE(m.ntsc_or_pal->text(), QStringLiteral("NTSC"));
        QCOMPARE(m.dtpDate->displayFormat(), QStringLiteral(" MM / dd / yyyy"));
        QCOMPARE(m.dtpDate->date(), QDate(2006, 3, 8));
        QCOMPARE(m.dtpTime->time(), QTime(11, 10, 20));
        QCOMPARE(m.height(), (m.width() - 300) * 2 / 3 + 140);

        clickRow(m.DisklstvwRec, 1);
        QCOMPARE(refills.count(), 1);
        clickRow(m.DisklstvwRec, 0);
        QCOMPARE(refills.count(), 2);
        QCOMPARE(m.ntsc_or_pal->text(), QStringLiteral("PAL"));
        QCOMPARE(selectedRow(m.DisklstvwRec), 0);
    }

    // The first entry's block 0 cannot be read (zero-filled, as an imager
    // leaves it) and block 1 can; the second entry's first two blocks cannot
    // be read. Each row keeps its first block, and its range all its blocks:
    // the pictures of a block that cannot be read are lost, not the block's
    // place.
    void aFirstBlockThatCannotBeReadKeepsItsPlaceInTheRange() {
        const QString image = media_.path("headers.img");
        WrittenRecording passed;
        WrittenRecording kept;
        {
            mediawriter::DefaultDiskWriter disk(image.toStdString());
            Recording r = recording(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 12);
            r.picturesPerBlock = 3;
            passed = disk.area1().addRecording(r);
            r.start.Hour = 10;
            kept = disk.area1().addRecording(r);
            disk.finish();
            const std::vector<uint8_t> zeros(2048, 0);
            disk.image().writeSectors(passed.blocks[0].sector, zeros);
            disk.image().writeSectors(kept.blocks[0].sector, zeros);
            disk.image().writeSectors(kept.blocks[1].sector, zeros);
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        for (int click = 0; click < 3; ++click) {
            if (click > 0) clickRow(m.DisklstvwRec, 0);
            QCOMPARE(m.Position.EntryStart, passed.firstSector());
            QCOMPARE(FormOnMedia::rowFirstSector(m, 0), passed.firstSector());
            // The range counts the row's four blocks, the first one too.
            QCOMPARE(m.tbPicSel->maximum(), 4 * 300 - 1);
        }
        for (int click = 0; click < 2; ++click) {
            clickRow(m.DisklstvwRec, 1);
            QCOMPARE(m.Position.EntryStart, kept.firstSector());
            QCOMPARE(FormOnMedia::rowFirstSector(m, 1), kept.firstSector());
            QCOMPARE(m.Position.PictureSizeCode, -1);
        }
    }

    // Files 1 and 3 of the folder are manual recordings; the second row of the
    // "Manual" list is file 3, a recording of three blocks.
    void aFilteredFileModeListReadsOneFileInFetchAndView() {
        const QString folder = media_.newFolder(QStringLiteral("filtered"));
        mediawriter::writeVodFile((folder + "/A.VOD").toStdString(),
                                  recording(RecordingType::AlarmMotion, {2006, 7, 3, 0, 13, 0, 0}, 3));
        mediawriter::writeVodFile((folder + "/B.VOD").toStdString(),
                                  recording(RecordingType::Manual, {2006, 7, 3, 0, 14, 0, 0}, 3));
        mediawriter::writeVodFile((folder + "/C.VOD").toStdString(),
                                  recording(RecordingType::Timer, {2006, 7, 3, 0, 15, 0, 0}, 3));
        Recording longer = recording(RecordingType::Manual, {2006, 8, 3, 0, 16, 0, 0}, 9);
        longer.picturesPerBlock = 3;
        const WrittenRecording written = mediawriter::writeVodFile((folder + "/D.VOD").toStdString(), longer);
        shell::StartForms forms = media_.start(QString(), folder);
        TMarlet& m = *forms.marlet;
        QVERIFY(m.FileMode->isChecked());

        chooseItem(m.rgRecType, 1);
        QCOMPARE(m.lstvwRec->model()->rowCount(), 2);
        clickRow(m.lstvwRec, 1);
        QCOMPARE(m.Source.CurEntry, 1);
        QCOMPARE(m.tbPicSel->maximum(), 3 * 300 - 1);
        QCOMPARE(m.lblPicTime->text(), timeTextOf(written.blocks[0].pictures[0], 2));
        QCOMPARE(m.Position.EntryDuration, 8000u);

        m.tbPicSel->setValue(400);  // block 1, item 400 - 300 = 100 of 3 x 100 / 300: picture 1
        QCOMPARE(m.Fetch.readState().CurBlock, 1);
        QCOMPARE(m.Fetch.readState().CurPicAddr, written.blocks[1].pictures[1].sector);
        QCOMPARE(m.lblPicTime->text(), timeTextOf(written.blocks[1].pictures[1], 2));
    }

    // Files with no block past their header (empty, shorter than a header)
    // hold no position for the scroll bar, whose range end -1 the class
    // library refused with its own error, to the operator and to the
    // automation's folder opening alike. They are shown as recordings that
    // cannot be read, and a trace line says why.
    void aFileWithoutABlockIsShownAsARecordingThatCannotBeRead() {
        const QString folder = media_.newFolder(QStringLiteral("small"));
        for (const auto& [name, bytes] : {std::pair{"A.VOD", 0}, std::pair{"SMALL.VOD", 1000}}) {
            QFile small(folder + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(small.open(QIODevice::WriteOnly));
            small.write(QByteArray(bytes, '\0'));
        }
        const WrittenRecording written = mediawriter::writeVodFile(
            (folder + "/T.VOD").toStdString(), recording(RecordingType::Manual, {2006, 7, 3, 0, 14, 0, 0}, 3));
        ui::MessageBoxScript boxes;
        std::string traced;
        platform::setTraceHook([](const char* text, void* into) { *static_cast<std::string*>(into) += text; },
                               &traced);
        shell::StartForms forms = media_.start(QString(), folder);
        TMarlet& m = *forms.marlet;
        QVERIFY(boxes.shown().empty());
        QCOMPARE(m.lstvwRec->model()->rowCount(), 3);
        const QString unreadable = QStringLiteral("Data reads error !");
        for (const int row : {0, 1}) {
            clickRow(m.lstvwRec, row);
            QVERIFY(boxes.shown().empty());
            QCOMPARE(m.Source.CurEntry, row);
            QCOMPARE(m.tbPicSel->maximum(), 0);
            QCOMPARE(m.lblPicTime->text(), unreadable);
            QCOMPARE(m.ntsc_or_pal->text(), QString());
        }
        platform::setTraceHook(nullptr, nullptr);
        for (const char* name : {"A.VOD", "SMALL.VOD"}) {
            const std::string line = (folder + QLatin1Char('/')).toStdString() + name + " holds no block of a recording";
            QVERIFY2(traced.find(line) != std::string::npos, traced.c_str());
        }
        clickRow(m.lstvwRec, 2);
        QCOMPARE(m.tbPicSel->maximum(), 299);
        QCOMPARE(m.lblPicTime->text(), timeTextOf(written.blocks[0].pictures[0], 2));

        // The automation's folder opening selects the first row, A.VOD.
        shell::MarletAutomationViewer viewer(m);
        viewer.openFolder(folder);
        viewer.chooseFileMode();
        QVERIFY(boxes.shown().empty());
        QCOMPARE(viewer.pictureTimeText(), unreadable);
    }

    // A disk image cut short, as truncating the sample disk leaves it: the
    // second recording's blocks lie past its end. Its row shows no picture,
    // and the time label, the standard and the automation's answers say the
    // recording could not be read, never the first recording's time; a
    // trace line says why. The first row shows its own again afterwards.
    void aRecordingThatCannotBeReadNeverShowsAnotherRecordingsTime() {
        const QString image = media_.path("cut.img");
        WrittenRecording shown;
        WrittenRecording cut;
        {
            mediawriter::DefaultDiskWriter disk(image.toStdString());
            shown = disk.area1().addRecording(recording(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 10));
            cut = disk.area1().addRecording(recording(RecordingType::Manual, {2006, 7, 3, 5, 10, 0, 3}, 10));
            disk.finish();
        }
        QVERIFY(cut.firstSector() > shown.endSector());
        QVERIFY(QFile::resize(image, qint64(cut.firstSector()) * 512));
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        const QString firstTime = timeTextOf(shown.blocks[0].pictures[0], 2);
        QCOMPARE(m.lblPicTime->text(), firstTime);
        QCOMPARE(m.ntsc_or_pal->text(), QStringLiteral("PAL"));
        // The time search's pickers take each clicked row's own start, read or not.
        const auto pickersShowStartOf = [&m](int row) {
            const auto& list = m.Source.DiskIndexLists[0];
            const std::optional<TEntryRow> entry = TEntryRow::read(std::span<const uint8_t>(m.Source.EntryTable)
                                                                       .subspan(size_t(list[size_t(row)]) * TEntryRow::kBytes,
                                                                                TEntryRow::kBytes));
            return entry && m.dtpDate->date() == QDate(entry->StartTime.Year, entry->StartTime.Month, entry->StartTime.Day) &&
                   m.dtpTime->time() == QTime(entry->StartTime.Hour, entry->StartTime.Minute, entry->StartTime.Second);
        };
        QVERIFY(pickersShowStartOf(0));

        std::string traced;
        platform::setTraceHook([](const char* text, void* into) { *static_cast<std::string*>(into) += text; },
                               &traced);
        clickRow(m.DisklstvwRec, 1);
        platform::setTraceHook(nullptr, nullptr);
        QCOMPARE(m.Source.CurEntry, 1);
        QCOMPARE(m.Position.PictureSizeCode, -1);
        const QString unreadable = QStringLiteral("Data reads error !");
        QCOMPARE(m.lblPicTime->text(), unreadable);
        QCOMPARE(m.ntsc_or_pal->text(), QString());
        const shell::MarletAutomationViewer viewer(m);
        QCOMPARE(viewer.pictureTimeText(), unreadable);
        QCOMPARE(viewer.videoStandardText(), QString());
        QVERIFY2(traced.find("no block header of the entry at sector " + std::to_string(cut.firstSector())) !=
                     std::string::npos,
                 traced.c_str());
        QVERIFY2(traced.find("cannot be read") != std::string::npos, traced.c_str());
        QVERIFY(pickersShowStartOf(1));
        QVERIFY(!pickersShowStartOf(0));
        m.tbPicSel->setValue(150);
        QCOMPARE(m.lblPicTime->text(), unreadable);

        clickRow(m.DisklstvwRec, 0);
        QCOMPARE(m.lblPicTime->text(), firstTime);
        QCOMPARE(m.ntsc_or_pal->text(), QStringLiteral("PAL"));
        QVERIFY(pickersShowStartOf(0));
    }

    // A wide recording whose start is no date (year 0), over pictures of a
    // size that names no standard: its row is shown without a conversion
    // error, since only a standard takes the date into the pickers. After a
    // 5802 disk's rows, whose minimum is 1, File Mode's rows take their own
    // minimum, so that position 0 is reached again.
    void aStartThatIsNoDateIsLeftAloneAndEachFamilyTakesItsMinimum() {
        const QString wide = media_.path(QStringLiteral("undated.img"));
        {
            mediawriter::WideDiskWriter disk(wide.toStdString());
            Recording r = recording(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 4);
            r.channelMask = 0x01;
            r.width = 320;
            r.height = 200;
            disk.addRecording(r);
            disk.finish();
            const std::vector<uint8_t> yearZero(2, 0);
            disk.image().writeBytes(uint64_t(8202) * 512, yearZero);  // the first row's start year
        }
        {
            ui::MessageBoxScript boxes;
            shell::StartForms forms = media_.start(wide);
            TMarlet& m = *forms.marlet;
            QVERIFY(&NoxTool.familyOf(m.Source.CurDisk) == &storage::kWideDiskFamily);
            m.NVRlstvwRecClick(m.DisklstvwRec);
            QVERIFY(boxes.shown().empty());
            QCOMPARE(m.Position.EntryDuration, 1u);
        }

        const QString image = media_.path(QStringLiteral("plain5802.img"));
        {
            mediawriter::Disk5802Writer disk(image.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            streams.addRecording(mediawriter::StreamRecording5802{});
            streams.finish();
        }
        const QString folder = media_.newFolder(QStringLiteral("after5802"));
        Recording two = recording(RecordingType::Manual, {2006, 7, 3, 0, 14, 0, 0}, 6);
        two.picturesPerBlock = 3;
        const WrittenRecording written = mediawriter::writeVodFile((folder + "/TWO.VOD").toStdString(), two);
        ui::MessageBoxScript boxes;
        shell::StartForms forms = media_.start(image, folder);
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.diskFamily().storage, &storage::kDisk5802Family);
        QCOMPARE(m.tbPicSel->minimum(), 1);

        m.FileMode->setChecked(true);
        QCoreApplication::processEvents();
        QCOMPARE(m.tbPicSel->minimum(), 0);
        m.tbPicSel->setValue(300);
        m.tbPicSel->setValue(0);
        QCOMPARE(m.tbPicSel->value(), 0);
        QCOMPARE(m.Fetch.readState().CurPicAddr, written.blocks[0].pictures[0].sector);
        QCOMPARE(m.lblPicTime->text(), timeTextOf(written.blocks[0].pictures[0], 2));
        QVERIFY(boxes.shown().empty());
    }

    // A 5802 recording's first picture lies where its header's first picture
    // item says, counted from the header's base sector, not from the header.
    void a5802SelectionFindsTheFirstPictureFromTheBaseSector() {
        const QString image = media_.path(QStringLiteral("base.img"));
        mediawriter::WrittenStream5802 stream;
        {
            mediawriter::Disk5802Writer disk(image.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            mediawriter::StreamRecording5802 recording;
            recording.baseSectorsBeforeHeader = 5;
            stream = streams.addRecording(recording);
            streams.finish();
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.diskFamily().storage, &storage::kDisk5802Family);
        m.NVRlstvwRecClick(m.listView5802All);
        QCOMPARE(m.Fetch.readState().CurPicAddr, stream.headers[0].pictureSectors[0]);
    }
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    SelectionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SelectionTest.moc"
