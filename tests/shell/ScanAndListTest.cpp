// The disk scan, the recording lists and their filters, the File Mode folder
// scan and the two modes, on the offscreen platform over disk images and
// recording files written for each test and reached through QUILLON_DRIVES.
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "shell/FolderDialog.h"
#include "shell/QuillonApplication.h"
#include "shell/source/RecordingListModel.h"
#include "shell/StartForms.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/TNoxTool.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "tools/mkdisk/SampleMedia.h"
#include "ui/MessageBoxScript.h"

namespace {

using mediawriter::Recording;
using mediawriter::RecordingType;

// TRecTime fields: Year, Day, Month, Minute, Hour, type byte, Second.
Recording recording(RecordingType type, TRecTime start, uint32_t pictures) {
    Recording r;
    r.type = type;
    r.start = start;
    r.pictures = pictures;
    return r;
}

// Every recording goes into area 1 in the given order, and finish() is called once after the last
// one, so an empty vector still yields a finished disk with no entries.
void writeDefaultDisk(const QString& path, const std::vector<Recording>& recordings) {
    mediawriter::DefaultDiskWriter disk(path.toStdString());
    for (const Recording& r : recordings) disk.area1().addRecording(r);
    disk.finish();
}

// Reads the display role of the model index, so the check sees the text the model hands the view,
// whether the column is hidden or not.
QString cell(const QTreeView* list, int row, int column) {
    return list->model()->index(row, column).data().toString();
}

// Walks every row the model reports, so a filtered list yields only the rows the filter kept, in
// list order.
QStringList column(const QTreeView* list, int column) {
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row) texts << cell(list, row, column);
    return texts;
}

// Display text of the horizontal header section, including headers made only of spaces.
QString header(const QTreeView* list, int column) {
    return list->model()->headerData(column, Qt::Horizontal).toString();
}

// Gives -1 when nothing is selected, otherwise the first selected row; the lists are expected to
// hold at most one.
int selectedRow(const QTreeView* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A click on the item's indicator, as the operator chooses it.
void chooseItem(shell::RadioGroup* group, int item) {
    // The x offset of 8 pixels and the vertical middle put the press on the indicator rather than
    // on the item's text.
    QRadioButton* button = group->button(item);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// When shown is true a control must be both visible and enabled; when it is false only hiding is
// required, since the second check then passes whatever the enabled state is.
void expectShown(std::initializer_list<QWidget*> controls, bool shown) {
    for (QWidget* control : controls) {
        QVERIFY2(control->isVisible() == shown, qPrintable(control->objectName()));
        QVERIFY2(control->isEnabled() == shown || !shown, qPrintable(control->objectName()));
    }
}

}  // namespace

class ScanAndListTest : public QObject {
    Q_OBJECT

private:
    // One temporary folder holds every image, recording folder and settings file of the run;
    // QTemporaryDir removes it when the test object goes away.
    QTemporaryDir folder_;
    // Counts calls to start() so that each set of forms gets its own settings file and no test
    // reads another's saved folder.
    int forms_ = 0;

    QString path(const QString& name) const { return folder_.filePath(name); }

    // mkpath also makes missing parent folders and does not fail on an existing one, so a name can
    // be reused within a test.
    QString newFolder(const QString& name) const {
        const QString folder = path(name);
        QDir().mkpath(folder);
        return folder;
    }

    // The forms over these drives (colon-separated), with the File Mode folder
    // saved in the settings file.
    shell::StartForms start(const QString& drives, const QString& fileDir = {}, bool shown = true) {
        // The scan reads its drives from this variable, so it has to be set before the forms are
        // created; cleanup() clears it after each test.
        qputenv("QUILLON_DRIVES", drives.toLocal8Bit());
        const QString settings = path(QStringLiteral("settings-%1.ini").arg(++forms_));
        QFile file(settings);
        // Without a fileDir the numbered settings file is never written, so the forms start with
        // no saved File Mode folder.
        if (!fileDir.isEmpty() && file.open(QIODevice::WriteOnly)) {
            file.write(("[Settings]\nFile_Dir=" + fileDir + "\n").toUtf8());
            file.close();
        }
        // The same path is given for both parts of the settings location.
        shell::StartForms forms = shell::createStartForms(shell::SettingsLocation{settings, settings});
        // With shown false the form stays hidden, for tests that only read state or lay out lists
        // by hand.
        if (shown) {
            forms.marlet->show();
            // Lets the events queued by show() run before the test begins to read visibility and
            // geometry.
            QCoreApplication::processEvents();
        }
        return forms;
    }

    // Two recording files: a manual one of 3 blocks and an alarm one of 1 block.
    QString recordingFolder(const QString& name) {
        const QString folder = newFolder(name);
        // In TRecTime order this start is 07/03/2006 14:00:00; 9 pictures at 3 per block gives the
        // 3 blocks.
        Recording manual = recording(RecordingType::Manual, {2006, 7, 3, 0, 14, 0, 0}, 9);
        manual.picturesPerBlock = 3;
        mediawriter::writeVodFile((folder + "/B_MANUAL.VOD").toStdString(), manual);
        // The lower-case name sorts before B_MANUAL.VOD in the listing, which sorts names without
        // regard to letter case.
        mediawriter::writeVodFile((folder + "/a_alarm.vod").toStdString(),
                                  recording(RecordingType::AlarmMotion, {2006, 8, 3, 15, 15, 0, 0}, 4));
        return folder;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // The process works from a fresh folder inside the temporary one, the folder that
        // aSavedFolderThatIsGoneGivesWayToTheStartFolder relies on.
        QVERIFY(QDir::setCurrent(newFolder(QStringLiteral("start"))));
    }

    // Clears the drive list so a test that sets none does not scan the drives of the test before
    // it.
    void cleanup() { qunsetenv("QUILLON_DRIVES"); }

    void withoutARecorderDiskTheViewIsInFileMode() {
        { mediawriter::SparseImage blank(path("blank.img").toStdString(), 64 << 20); }
        const QString files = recordingFolder(QStringLiteral("nodisk"));
        ui::MessageBoxScript boxes;
        // The double colon leaves an empty drive between the blank image and one that does not
        // exist; none of the three yields a disk, and none raises a message box.
        shell::StartForms forms = start(path("blank.img") + "::" + path("missing.img"), files);
        TMarlet& m = *forms.marlet;
        QVERIFY(m.FileMode->isChecked());
        // -1 stands for no current disk, matching the empty drive box.
        QCOMPARE(m.Source.CurDisk, -1);
        QCOMPARE(m.cboDrive->count(), 0);
        QVERIFY(boxes.shown().empty());
        expectShown({m.lstvwRec, m.rgRecType, m.DirectoryListBox1, m.DriveComboBox1, m.FileModePath}, true);
        expectShown({m.cboDrive, m.rgDiskRecType, m.DisklstvwRec}, false);
        QCOMPARE(m.lstvwRec->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(m.DisklstvwRec->focusPolicy(), Qt::NoFocus);
        QCOMPARE(m.Source.FileDir, files);
        QCOMPARE(m.lstvwRec->model()->rowCount(), 2);
        // With no disk the export-all action stays disabled even though the folder has two files.
        QVERIFY(!m.ExportAll1->isEnabled());
    }

    void anEmptyDiskIsReportedAndTheNextOneIsDiskOne() {
        // A finished default disk with no entries, to be found first in the drive order.
        writeDefaultDisk(path("empty.img"), {});
        writeDefaultDisk(path("one.img"), {recording(RecordingType::Timer, {2006, 7, 3, 5, 9, 0, 3}, 10)});
        ui::MessageBoxScript boxes;
        shell::StartForms forms = start(path("empty.img") + ":" + path("one.img"));
        TMarlet& m = *forms.marlet;
        // Exactly one box: the empty first drive is reported once and then left out of the drive
        // box.
        QCOMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(boxes.shown()[0].title, QStringLiteral("Quillon"));
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("No record exists in Disk 1"));
        QCOMPARE(m.cboDrive->count(), 1);
        // The disk on the second drive is the only one listed and is labelled DISK 1, while
        // CurDisk still holds its drive position 1.
        QCOMPARE(m.cboDrive->itemText(0), QStringLiteral("DISK 1 - 2GB"));
        QCOMPARE(m.cboDrive->currentIndex(), 0);
        QCOMPARE(m.Source.CurDisk, 1);
        QVERIFY(m.DiskMode->isChecked());
        QCOMPARE(m.DisklstvwRec->model()->rowCount(), 1);
    }

    // The second disk is listed in the drive box only; choosing its line
    // shows nothing of it.
    void ofTwoDisksTheFirstIsShownWithItsOwnRows() {
        writeDefaultDisk(path("first.img"), {recording(RecordingType::RecIn, {2006, 7, 3, 5, 9, 0, 3}, 25),
                                             recording(RecordingType::Manual, {2006, 7, 3, 6, 9, 0, 0}, 25)});
        writeDefaultDisk(path("second.img"), {recording(RecordingType::Timer, {2007, 1, 1, 0, 0, 0, 0}, 25),
                                              recording(RecordingType::Timer, {2007, 1, 1, 1, 0, 0, 0}, 25),
                                              recording(RecordingType::Timer, {2007, 1, 1, 2, 0, 0, 0}, 25)});
        shell::StartForms forms = start(path("first.img") + ":" + path("second.img"));
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.Source.CurDisk, 0);
        QCOMPARE(m.cboDrive->count(), 2);
        QCOMPARE(m.cboDrive->itemText(1), QStringLiteral("DISK 2 - 2GB"));
        // TRecTime {2006, 7, 3, 5, 9, 0, 3} reads day 7, month 3, minute 5, hour 9, second 3,
        // shown day first as 07/03/2006 09:05:03.
        const QStringList starts = {QStringLiteral("07/03/2006  09:05:03"), QStringLiteral("07/03/2006  09:06:00")};
        QCOMPARE(column(m.DisklstvwRec, 2), starts);

        // Non-zero view values are set first so the check can see that activating a drive line
        // resets them.
        m.View.MuxType = 2;
        m.View.SelChannel = 3;
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a
        // user's choice would.
        m.cboDrive->setCurrentIndex(1);
        emit m.cboDrive->activated(1);
        QCOMPARE(m.View.MuxType, 0u);
        QCOMPARE(m.View.SelChannel, 0);
        // The reset happens, yet the current disk, its rows and its index counts stay those of the
        // first disk.
        QCOMPARE(m.Source.CurDisk, 0);
        QCOMPARE(column(m.DisklstvwRec, 2), starts);
        // The first count, 2, equals the number of rows the first disk lists.
        QCOMPARE(m.Source.DiskIndexCounts, (TIndexCounts{2, 1, 0, 1, 0}));
    }

    void theDiskListShowsEachRowsNumberAndTimes() {
        // Start 08/03/2006 23:59:50; a picture height of 240 is what later switches the dates to
        // month first.
        Recording ntsc = recording(RecordingType::Manual, {2006, 8, 3, 59, 23, 0, 50}, 260);
        ntsc.height = 240;
        writeDefaultDisk(path("texts.img"), {recording(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 90),
                                             recording(RecordingType::AlarmMotion, {2006, 7, 3, 12, 9, 0, 40}, 60),
                                             ntsc});
        shell::StartForms forms = start(path("texts.img"));
        TMarlet& m = *forms.marlet;
        QTreeView* list = m.DisklstvwRec;
        QCOMPARE(list->model()->rowCount(), 3);
        // Row numbers are text counting from 1.
        QCOMPARE(column(list, 1), (QStringList{"1", "2", "3"}));
        // Day before month until a picture names the video standard; 25 pictures a second.
        QCOMPARE(column(list, 2),
                 (QStringList{"07/03/2006  09:05:03", "07/03/2006  09:12:40", "08/03/2006  23:59:50"}));
        // End times add whole seconds of 25 pictures each: 90 pictures is 3.6 s, so 09:05:03
        // becomes 09:05:06; 60 is 2.4 s, so 09:12:40 becomes 09:12:42; 260 is 10.4 s, so 23:59:50
        // rolls into the next day at 00:00:00.
        QCOMPARE(column(list, 3),
                 (QStringList{"07/03/2006  09:05:06", "07/03/2006  09:12:42", "09/03/2006  00:00:00"}));
        // Column 0 carries no display text and is hidden from the view.
        QCOMPARE(cell(list, 0, 0), QString());
        QCOMPARE(header(list, 1), QStringLiteral(" "));
        QCOMPARE(header(list, 2), QStringLiteral("Start Time"));
        QCOMPARE(header(list, 3), QStringLiteral("End Time"));
        QVERIFY(list->isColumnHidden(0));
        QCOMPARE(list->columnWidth(1), 36);
        // The number column is right aligned; the mask keeps only the horizontal flag for the
        // comparison.
        QCOMPARE(list->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
                 Qt::AlignRight);
        // After the fill the first entry is current and its row selected.
        QCOMPARE(m.Source.CurEntry, 0);
        QCOMPARE(selectedRow(list), 0);

        // A filter's list numbers its rows from 1, whatever their places in the table.
        chooseItem(m.rgDiskRecType, 1);
        // Item 1 keeps the two Manual rows, the first and the third of the table, and drops the
        // alarm row between them.
        QCOMPARE(m.Source.CurRecType, 1);
        QCOMPARE(column(list, 1), (QStringList{"1", "2"}));
        QCOMPARE(column(list, 2), (QStringList{"07/03/2006  09:05:03", "08/03/2006  23:59:50"}));

        // The NTSC recording's picture names its standard: the refill puts the
        // month first and keeps the entry selected.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 2)).center());
        QCOMPARE(m.Position.VideoStandard, 1);
        QCOMPARE(cell(list, 1, 2), QStringLiteral("03/08/2006  23:59:50"));
        QCOMPARE(m.Source.CurEntry, 1);
        QCOMPARE(selectedRow(list), 1);
    }

    void theColumnsFollowTheListWidth() {
        shell::StartForms forms = start(QString(), {}, false);
        TMarlet& m = *forms.marlet;
        m.DisklstvwRec->resize(294, 200);
        m.SetupDiskList();
        // At a width of 294 the two time columns share the room equally.
        QCOMPARE(m.DisklstvwRec->columnWidth(2), 119);
        QCOMPARE(m.DisklstvwRec->columnWidth(3), 119);
        m.lstvwRec->resize(300, 200);
        m.SetupFileList();
        // The file list divides a 300 pixel width unequally between its start time and size
        // columns.
        QCOMPARE(m.lstvwRec->columnWidth(2), 141);
        QCOMPARE(m.lstvwRec->columnWidth(3), 95);
        QCOMPARE(header(m.lstvwRec, 1), QStringLiteral("  "));
        QCOMPARE(header(m.lstvwRec, 3), QStringLiteral("Size-MB"));
    }

    // The refused type leaves the group on the type in use, the rows and the selection as they were.
    void anEmptyTypeIsRefusedAndTheListStays() {
        // Both entries are Manual, so any other type finds nothing.
        writeDefaultDisk(path("manual.img"), {recording(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 10),
                                              recording(RecordingType::Manual, {2006, 7, 3, 6, 9, 0, 3}, 10)});
        shell::StartForms forms = start(path("manual.img"));
        TMarlet& m = *forms.marlet;
        // Selecting the second row first shows that the refusal leaves an entry chosen by the user
        // in place, not just the default first one.
        QTest::mouseClick(m.DisklstvwRec->viewport(), Qt::LeftButton, {},
                          m.DisklstvwRec->visualRect(m.DisklstvwRec->model()->index(1, 2)).center());
        QCOMPARE(m.Source.CurEntry, 1);
        const QStringList rows = column(m.DisklstvwRec, 2);

        ui::MessageBoxScript boxes;
        // Item 4 matches none of the Manual entries and is refused.
        chooseItem(m.rgDiskRecType, 4);
        QCOMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(boxes.shown()[0].title, QStringLiteral("Quillon"));
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("No such type of record."));
        // The refusal is an information box, not a warning.
        QCOMPARE(boxes.shown()[0].icon, ui::MessageIcon::Information);
        QCOMPARE(m.rgDiskRecType->itemIndex(), 0);
        QVERIFY(m.rgDiskRecType->button(0)->isChecked());
        QCOMPARE(m.Source.CurRecType, 0);
        QCOMPARE(column(m.DisklstvwRec, 2), rows);
        QCOMPARE(selectedRow(m.DisklstvwRec), 1);
        QCOMPARE(m.Source.CurEntry, 1);
        // The date control stays enabled, as the refusal changes nothing of the current entry.
        QVERIFY(m.dtpDate->isEnabled());
    }

    void aWideDiskListsItsEntriesByTheirFlags() {
        mediawriter::WideDiskWriter disk(path("wide.img").toStdString());
        Recording r = recording(RecordingType::Timer, {2006, 7, 3, 5, 9, 0, 3}, 16);
        // Four channels in the mask and a 360 by 288 picture for the single wide entry.
        r.channelMask = 0x0F;
        r.width = 360;
        r.height = 288;
        disk.addRecording(r);
        disk.finish();
        shell::StartForms forms = start(path("wide.img"));
        TMarlet& m = *forms.marlet;
        // The first count, 1, equals the single listed row; the last count is also 1.
        QCOMPARE(m.Source.DiskIndexCounts, (TIndexCounts{1, 0, 0, 0, 1}));
        QCOMPARE(column(m.DisklstvwRec, 2), QStringList{"07/03/2006  09:05:03"});
        // Export-all stays disabled on this disk even though it has an entry.
        QVERIFY(!m.ExportAll1->isEnabled());

        ui::MessageBoxScript boxes;
        chooseItem(m.rgDiskRecType, 3);  // no wide entry is of "Rec in"
        // The refusal of item 3 raises one box; the accepted item 4 below adds none and keeps the
        // single row.
        QCOMPARE(int(boxes.shown().size()), 1);
        chooseItem(m.rgDiskRecType, 4);
        QCOMPARE(m.Source.CurRecType, 4);
        QCOMPARE(m.DisklstvwRec->model()->rowCount(), 1);
    }

    void a5802DiskListsItsEntriesAndAlarmsBehindTwoFilterItems() {
        {
            // Everything is written inside the block, so the writers are gone before the forms
            // scan the image.
            mediawriter::Disk5802Writer disk(path("5802.img").toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            mediawriter::StreamRecording5802 plain;
            plain.start = {6, 3, 7, 0, 9, 5, 3, 0};
            streams.addRecording(plain);
            mediawriter::StreamRecording5802 alarmed;
            alarmed.start = {6, 3, 7, 0, 10, 0, 0, 0};
            alarmed.headers = 6;
            // One alarm on channel 7 with event 2, which the alarm list shows as "CH 07 V-Loss".
            alarmed.alarms = {{.firstHeader = 2, .headers = 2, .event = 2, .channel = 7}};
            // Sectors are skipped between the two recordings, so the second one does not directly
            // follow the first on the image.
            streams.skipSectors(4096);
            streams.addRecording(alarmed);
            streams.finish();
        }
        shell::StartForms forms = start(path("5802.img"));
        TMarlet& m = *forms.marlet;
        // This disk gets a two-item filter in place of the five types of the default disk.
        QCOMPARE(m.rgDiskRecType->count(), 2);
        QCOMPARE(m.rgDiskRecType->button(0)->text(), QStringLiteral("All"));
        QCOMPARE(m.rgDiskRecType->button(1)->text(), QStringLiteral("Alarm / Motion"));
        QCOMPARE(m.rgDiskRecType->itemIndex(), 0);
        // One line of items, and the list grown up into the room it gave.
        QVERIFY(m.rgDiskRecType->height() < 52);
        QCOMPARE(m.DisklstvwRec->geometry().top(), m.rgDiskRecType->geometry().bottom() + 5);
        QCOMPARE(m.DisklstvwRec->geometry().bottom(), 433 - 64 - 1 + m.height() - 433);
        // The list in use takes the geometry that DisklstvwRec was given.
        QCOMPARE(m.listView5802All->geometry(), m.DisklstvwRec->geometry());
        // A rescan of the same disk gives the same layout as the start did.
        const QRect filterAtStart = m.rgDiskRecType->geometry();
        const QRect listAtStart = m.listView5802All->geometry();
        // The same drive list is still in the environment, so the rescan finds the same 5802 disk.
        m.ReScanClick(m.ReScan);
        QCOMPARE(m.rgDiskRecType->geometry(), filterAtStart);
        QCOMPARE(m.listView5802All->geometry(), listAtStart);
        QVERIFY(m.listView5802All->isVisible());
        QVERIFY(!m.DisklstvwRec->isVisible() && !m.listView5802Alarm->isVisible());
        // With item 0 chosen the all-entries list is the active one.
        QCOMPARE(m.ActiveDiskList(), m.listView5802All);
        QCOMPARE(column(m.listView5802All, 1), (QStringList{"1", "2"}));
        QCOMPARE(column(m.listView5802All, 2), (QStringList{"07/03/2006  09:05:03", "07/03/2006  10:00:00"}));
        // The end times lie 4 and 5 seconds after the starts.
        QCOMPARE(column(m.listView5802All, 3), (QStringList{"07/03/2006  09:05:07", "07/03/2006  10:00:05"}));
        // The alarm list shows one row, the event of the second recording, with its start and its
        // channel and event text.
        QCOMPARE(column(m.listView5802Alarm, 2), QStringList{"07/03/2006  10:00:02"});
        QCOMPARE(column(m.listView5802Alarm, 3), QStringList{"CH 07 V-Loss"});
        QCOMPARE(header(m.listView5802Alarm, 3), QStringLiteral("Alarm"));

        chooseItem(m.rgDiskRecType, 1);
        // Item 1 brings the alarm list forward.
        QCOMPARE(m.ActiveDiskList(), m.listView5802Alarm);
        QVERIFY(m.listView5802Alarm->isVisible() && !m.listView5802All->isVisible());
        // While alarms are listed, the date, time and picture controls are disabled; choosing item
        // 0 enables them again.
        QVERIFY(!m.dtpDate->isEnabled() && !m.dtpTime->isEnabled() && !m.go_pic->isEnabled());
        chooseItem(m.rgDiskRecType, 0);
        QVERIFY(m.dtpDate->isEnabled() && m.dtpTime->isEnabled() && m.go_pic->isEnabled());
        QVERIFY(m.listView5802All->isVisible());
        QVERIFY(!m.ExportAll1->isEnabled());

        // Back from File Mode the 5802 list of the filter shows again; the disk list stays empty.
        chooseItem(m.rgDiskRecType, 1);
        // Leaving with the alarm item chosen hides both 5802 lists.
        QTest::mouseClick(m.FileMode, Qt::LeftButton);
        QVERIFY(!m.listView5802Alarm->isVisible() && !m.listView5802All->isVisible());
        QTest::mouseClick(m.DiskMode, Qt::LeftButton);
        // Coming back shows the all-entries list, not the alarm list that was in use before
        // leaving.
        QVERIFY(m.listView5802All->isVisible() && !m.listView5802Alarm->isVisible());
        QVERIFY(!m.DisklstvwRec->isVisible());
        // The default disk list is not filled from the 5802 disk; the entries live only in the
        // 5802 models.
        QCOMPARE(m.DisklstvwRec->model()->rowCount(), 0);
        QCOMPARE(m.listView5802All->model()->rowCount(), 2);

        // Only item 0 stands for all entries; with no item chosen the alarm list is the one in use.
        m.rgDiskRecType->setItems({QStringLiteral("All"), QStringLiteral("Alarm / Motion")});
        QCOMPARE(m.rgDiskRecType->itemIndex(), -1);
        // Any index other than 0, including -1, makes the alarm list the active one.
        QCOMPARE(m.ActiveDiskList(), m.listView5802Alarm);

        // A rescan that finds a default disk gives the filter its five types back.
        writeDefaultDisk(path("after5802.img"), {recording(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 10)});
        // The next rescan reads a different drive list, now a single default disk.
        qputenv("QUILLON_DRIVES", path("after5802.img").toLocal8Bit());
        m.ReScanClick(m.ReScan);
        QCOMPARE(m.rgDiskRecType->count(), 5);
        QCOMPARE(m.rgDiskRecType->itemIndex(), 0);
        // The disk filter goes back to the same geometry as the File Mode filter.
        QCOMPARE(m.rgDiskRecType->geometry(), m.rgRecType->geometry());
        QCOMPARE(m.DisklstvwRec->geometry().top(), m.rgDiskRecType->geometry().bottom() + 5);
        // The 5802 list is hidden again and the default list takes over with the new disk's row.
        QVERIFY(m.DisklstvwRec->isVisible() && !m.listView5802All->isVisible());
        QCOMPARE(m.DisklstvwRec->model()->rowCount(), 1);
    }

    void switchingModesShowsEachModesControls() {
        writeDefaultDisk(path("modes.img"), {recording(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 10),
                                             recording(RecordingType::Timer, {2006, 7, 3, 6, 9, 0, 3}, 10)});
        const QString files = recordingFolder(QStringLiteral("modes"));
        shell::StartForms forms = start(path("modes.img"), files);
        TMarlet& m = *forms.marlet;
        QVERIFY(m.DiskMode->isChecked());
        expectShown({m.cboDrive, m.rgDiskRecType, m.DisklstvwRec}, true);
        expectShown({m.lstvwRec, m.rgRecType, m.DirectoryListBox1, m.DriveComboBox1, m.FileModePath}, false);
        // Unlike the wide and 5802 disks, this default disk with entries enables export-all.
        QVERIFY(m.ExportAll1->isEnabled());
        chooseItem(m.rgDiskRecType, 4);
        QCOMPARE(m.Source.CurRecType, 4);

        // A non-zero MuxType is set to see the switch to File Mode reset it.
        m.View.MuxType = 5;
        QTest::mouseClick(m.FileMode, Qt::LeftButton);
        QVERIFY(m.FileMode->isChecked());
        QCOMPARE(m.View.MuxType, 0u);
        // The disk filter's item 4 does not carry over: File Mode starts with CurRecType 0 and
        // item 0 chosen.
        QCOMPARE(m.Source.CurRecType, 0);
        QCOMPARE(m.rgRecType->itemIndex(), 0);
        expectShown({m.lstvwRec, m.rgRecType, m.DirectoryListBox1, m.DriveComboBox1, m.FileModePath}, true);
        expectShown({m.cboDrive, m.rgDiskRecType, m.DisklstvwRec}, false);
        // The first file's selection shows the time label again; its recording offers no channels.
        QVERIFY(m.lblPicTime->isVisible() && !m.BitBtn0->isVisible());
        QCOMPARE(m.lstvwRec->model()->rowCount(), 2);
        QCOMPARE(selectedRow(m.lstvwRec), 0);
        // The hidden drive box gives up focus; the File Mode list takes StrongFocus instead.
        QCOMPARE(m.cboDrive->focusPolicy(), Qt::NoFocus);

        QTest::mouseClick(m.DiskMode, Qt::LeftButton);
        QVERIFY(m.DiskMode->isChecked());
        // Returning resets the disk filter to item 0, so both disk rows are listed again.
        QCOMPARE(m.rgDiskRecType->itemIndex(), 0);
        QCOMPARE(m.Source.CurRecType, 0);
        expectShown({m.cboDrive, m.rgDiskRecType, m.DisklstvwRec}, true);
        expectShown({m.lstvwRec, m.rgRecType, m.DirectoryListBox1, m.DriveComboBox1, m.FileModePath}, false);
        QCOMPARE(m.DisklstvwRec->model()->rowCount(), 2);
        QCOMPARE(m.DisklstvwRec->focusPolicy(), Qt::StrongFocus);
        QVERIFY(m.btnExport->isVisible() && m.btnExport->isEnabled());
    }

    // A folder without recording files puts File Mode in its no-record state;
    // back in Disk Mode the disk's recording can be exported again.
    void aVisitToAnEmptyFolderLeavesDiskModeWhole() {
        writeDefaultDisk(path("visit.img"), {recording(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 10)});
        // The saved File Mode folder exists but holds no recording files.
        shell::StartForms forms = start(path("visit.img"), newFolder(QStringLiteral("nothing-here")));
        TMarlet& m = *forms.marlet;
        QVERIFY(m.btnExport->isVisible());
        QTest::mouseClick(m.FileMode, Qt::LeftButton);
        // In File Mode with no files, export is hidden and play disabled.
        QVERIFY(!m.btnExport->isVisible() && !m.btnPlay->isEnabled());
        QTest::mouseClick(m.DiskMode, Qt::LeftButton);
        expectShown({m.cboDrive, m.rgDiskRecType, m.DisklstvwRec}, true);
        expectShown({m.lstvwRec, m.rgRecType, m.DirectoryListBox1, m.DriveComboBox1, m.FileModePath}, false);
        // Back in Disk Mode the export button shows and is enabled, with the export hint hidden,
        // and play is enabled again.
        QVERIFY(m.btnExport->isVisible() && m.btnExport->isEnabled() && !m.exportHint->isVisible());
        QVERIFY(m.btnPlay->isEnabled());
    }

    // Only regular .VOD files in any letter case are listed, in name order;
    // a FIFO and a link to a device in the folder do not hold the scan up.
    void theFileListShowsTheFolderScanRows() {
        const QString files = recordingFolder(QStringLiteral("scan"));
        // 1048575 trailing bytes, 1 MB less one byte, are appended after the recording.
        mediawriter::writeVodFile((files + "/c_tail.VOD").toStdString(),
                                  recording(RecordingType::Timer, {2006, 9, 3, 0, 8, 0, 0}, 2),
                                  {.trailingBytes = 1048575});
        // A FIFO named like a recording; the scan must list only regular files, since opening a
        // FIFO with no writer blocks.
        QVERIFY(::mkfifo(QFile::encodeName(files + "/FIFO.VOD").constData(), 0644) == 0);
        // A link to /dev/zero, a device that reads without end, also has to be left out.
        QVERIFY(::symlink("/dev/zero", QFile::encodeName(files + "/ZERO.VOD").constData()) == 0);
        // 1000 zero bytes hold no recording; the file is still listed, with a date of all zeros
        // and a size of 0 MB.
        QFile small(files + "/d_small.VOD");
        QVERIFY(small.open(QIODevice::WriteOnly));
        small.write(QByteArray(1000, '\0'));
        small.close();

        shell::StartForms forms = start(QString(), files);
        TMarlet& m = *forms.marlet;
        // Four files remain: a_alarm, B_MANUAL, c_tail and d_small, in that order, so the name
        // order ignores letter case.
        QCOMPARE(m.FileListBox1->count(), 4);
        QCOMPARE(m.FileListBox1->item(0)->text(), QStringLiteral("a_alarm.vod"));
        QCOMPARE(m.Source.FileEntryTable.size(), size_t(4));
        QCOMPARE(m.Source.FileEntryTable[1].FileName, std::string("B_MANUAL.VOD"));
        QCOMPARE(m.Source.FileEntryTable[3].FileCount, 4);
        // The progress bar is hidden once the scan has ended.
        QVERIFY(!m.ProgressBar1->isVisible());
        QCOMPARE(column(m.lstvwRec, 1), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(column(m.lstvwRec, 2), (QStringList{"08/03/2006  15:15:00", "07/03/2006  14:00:00",
                                                     "09/03/2006  08:00:00", "00/00/0000  00:00:00"}));
        // Whole megabytes: 2 MB, 3 x 2 MB, 2 MB + 1 MB - 1 byte, 1000 bytes.
        QCOMPARE(column(m.lstvwRec, 3), (QStringList{"2", "6", "2", "0"}));
        // The first count equals the four listed files.
        QCOMPARE(m.Source.FileIndexCounts, (TIndexCounts{4, 2, 1, 0, 1}));
        // The folder list shows the way down to the folder and its subfolders, nothing else.
        QVERIFY(QDir().mkdir(files + "/sub"));
        m.ReScanClick(m.ReScan);
        QStringList folders;
        for (int i = 0; i < m.DirectoryListBox1->count(); ++i) {
            folders << m.DirectoryListBox1->item(i)->data(Qt::UserRole).toString();
        }
        // Entries above the chosen folder are the way down to it, so only the part from the folder
        // onward is compared, folder then subfolder.
        QCOMPARE(folders.mid(folders.indexOf(files)), (QStringList{files, files + "/sub"}));
        // The current folder item is the File Mode folder itself, not its new subfolder.
        QCOMPARE(m.DirectoryListBox1->currentItem()->data(Qt::UserRole).toString(), files);

        ui::MessageBoxScript boxes;
        // Item 3 matches no file, so it is refused with one box and the four rows stay.
        chooseItem(m.rgRecType, 3);
        QCOMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("No such type of record."));
        QCOMPARE(m.rgRecType->itemIndex(), 0);
        QCOMPARE(m.lstvwRec->model()->rowCount(), 4);

        // Item 1 keeps B_MANUAL.VOD and the unreadable d_small file, renumbered 1 and 2.
        chooseItem(m.rgRecType, 1);
        QCOMPARE(m.Source.CurRecType, 1);
        QCOMPARE(column(m.lstvwRec, 1), (QStringList{"1", "2"}));
        QCOMPARE(column(m.lstvwRec, 2), (QStringList{"07/03/2006  14:00:00", "00/00/0000  00:00:00"}));
    }

    // The folder button scans the chosen folder; a folder without recordings
    // keeps the list, and one that cannot be read is reported and keeps the folder.
    void theFolderButtonScansTheChosenFolder() {
        const QString first = recordingFolder(QStringLiteral("first"));
        const QString second = newFolder(QStringLiteral("second"));
        mediawriter::writeVodFile((second + "/ONE.VOD").toStdString(),
                                  recording(RecordingType::RecIn, {2006, 1, 2, 3, 4, 0, 5}, 3));
        const QString empty = newFolder(QStringLiteral("without"));
        shell::StartForms forms = start(QString(), first);
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.lstvwRec->model()->rowCount(), 2);

        QString answer;
        QString asked;
        // The lambda takes the place of the folder dialog and holds answer and asked by reference,
        // so each click returns whatever answer holds at that moment.
        shell::setFolderChooser([&](const QString& caption, const QString& startFolder) {
            asked = caption + "|" + startFolder;
            return answer;
        });
        answer = second;
        m.FileModePathClick(m.FileModePath);
        // The dialog is asked with the "Select Directory" caption and starts in the current File
        // Mode folder.
        QCOMPARE(asked, "Select Directory|" + first);
        QCOMPARE(m.Source.FileDir, second);
        QCOMPARE(column(m.lstvwRec, 2), QStringList{"01/02/2006  04:03:05"});
        QCOMPARE(m.Source.FileEntryTable[0].FileCount, 1);
        // The folder list follows the newly chosen folder.
        QCOMPARE(m.DirectoryListBox1->currentItem()->data(Qt::UserRole).toString(), second);

        answer = empty;
        m.FileModePathClick(m.FileModePath);
        // A folder with no recordings is still taken as the folder, and its file list is empty,
        // yet the recording list keeps the row of the previous folder.
        QCOMPARE(m.Source.FileDir, empty);
        QCOMPARE(m.FileListBox1->count(), 0);
        QCOMPARE(column(m.lstvwRec, 2), QStringList{"01/02/2006  04:03:05"});

        ui::MessageBoxScript boxes;
        answer = path("gone");
        m.FileModePathClick(m.FileModePath);
        QCOMPARE(int(boxes.shown().size()), 1);
        // A folder that cannot be read raises one box naming it, and FileDir keeps the previous
        // folder.
        QCOMPARE(boxes.shown()[0].text, "No disk !" + path("gone") + ".");
        QCOMPARE(m.Source.FileDir, empty);

        // An empty answer counts as cancelled, and FileDir keeps the empty folder.
        answer.clear();  // cancelled
        m.FileModePathClick(m.FileModePath);
        QCOMPARE(m.Source.FileDir, empty);
        // The default chooser is put back so later tests do not reach this lambda.
        shell::setFolderChooser({});
    }

    void aSavedFolderThatIsGoneGivesWayToTheStartFolder() {
        // The saved folder does not exist; the form is never shown, as only the resulting folder
        // is read.
        shell::StartForms forms = start(QString(), path("no/such/folder"), false);
        // FileDir falls back to the window's start folder.
        QCOMPARE(forms.marlet->Source.FileDir, forms.marlet->Window.StartDir);
    }

    void aDiskOfThreeThousandEntriesListsThemAll() {
        {
            mediawriter::DefaultDiskWriter disk(path("full.img").toStdString());
            for (uint32_t i = 0; i < 3000; ++i) {
                // Rows are written straight into area 1, with no Recording, so their fields are
                // set one by one.
                TEntryRow row{};
                const uint8_t minute = uint8_t(i % 60);
                const uint8_t hour = uint8_t(i / 60 % 24);
                const uint8_t day = uint8_t(1 + i / 1440);
                // For i = 2999: minute 2999 % 60 = 59, hour 2999 / 60 % 24 = 1, day 1 + 2999 /
                // 1440 = 3, giving 03/03/2006 01:59:00.
                row.StartTime = {2006, day, 3, minute, hour, uint8_t(i % 4), 0};
                row.EndTime = {2006, day, 3, minute, hour, uint8_t(i % 4), 30};
                // Each row gets its own 4096-sector stretch starting at sector 16384, 8 sectors
                // long.
                row.FirstSector = 16384 + i * 4096;
                row.LastSector = row.FirstSector + 8;
                disk.area1().addRow(row);
            }
            disk.finish();
        }
        shell::StartForms forms = start(path("full.img"));
        TMarlet& m = *forms.marlet;
        // All 3000 rows are listed, the last numbered 3000.
        QCOMPARE(m.DisklstvwRec->model()->rowCount(), 3000);
        QCOMPARE(cell(m.DisklstvwRec, 2999, 1), QStringLiteral("3000"));
        QCOMPARE(cell(m.DisklstvwRec, 2999, 2), QStringLiteral("03/03/2006  01:59:00"));
        chooseItem(m.rgDiskRecType, 4);
        // Item 4 keeps the 750 rows whose type byte, i % 4, is 3, so the first kept is i = 3 at
        // 00:03:00.
        QCOMPARE(m.DisklstvwRec->model()->rowCount(), 750);
        QCOMPARE(cell(m.DisklstvwRec, 0, 2), QStringLiteral("01/03/2006  00:03:00"));
    }

    // Each list's model stays consistent through its fills, resets and appends.
    void theListModelsPassTheModelTester() {
        {
            mediawriter::Disk5802Writer disk(path("tester5802.img").toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            mediawriter::StreamRecording5802 alarmed;
            // One Motion alarm on channel 2, which shows as "CH 02 Motion".
            alarmed.alarms = {{.firstHeader = 1, .headers = 1, .event = 3, .channel = 2}};
            streams.addRecording(alarmed);
            streams.finish();
        }
        writeDefaultDisk(path("tester.img"), {recording(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 10),
                                              recording(RecordingType::Timer, {2006, 7, 3, 6, 9, 0, 3}, 10)});
        const QString files = recordingFolder(QStringLiteral("tester"));
        shell::StartForms forms = start(path("tester.img"), files);
        TMarlet& m = *forms.marlet;
        std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
        // The testers are attached before any action, so every fill, reset and append that follows
        // is checked; the vector keeps them alive until the test ends.
        for (QTreeView* list : {m.DisklstvwRec, m.listView5802All, m.listView5802Alarm, m.lstvwRec}) {
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
        }
        chooseItem(m.rgDiskRecType, 4);
        QTest::mouseClick(m.FileMode, Qt::LeftButton);
        chooseItem(m.rgRecType, 2);
        QTest::mouseClick(m.DiskMode, Qt::LeftButton);
        // The rescan swaps to the 5802 disk, filling both 5802 models and emptying the default
        // list while the testers watch.
        qputenv("QUILLON_DRIVES", path("tester5802.img").toLocal8Bit());
        m.ReScanClick(m.ReScan);
        QCOMPARE(m.listView5802All->model()->rowCount(), 1);
        QCOMPARE(m.listView5802Alarm->model()->rowCount(), 1);
        QCOMPARE(cell(m.listView5802Alarm, 0, 3), QStringLiteral("CH 02 Motion"));
        QCOMPARE(m.DisklstvwRec->model()->rowCount(), 0);
    }

    void eventLabels_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("label");
        // Event 1 is Sensor, 2 V-Loss, 3 Motion; the channel shows at least two digits.
        QTest::newRow("sensor") << 12 << 1 << "CH 12 Sensor";
        QTest::newRow("video loss") << 7 << 2 << "CH 07 V-Loss";
        QTest::newRow("motion") << 3 << 3 << "CH 03 Motion";
        // Event 0 and event 4, which lie outside 1 to 3, both give Unknown; channel 255 keeps its
        // three digits.
        QTest::newRow("none") << 7 << 0 << "CH 07 Unknown";
        QTest::newRow("beyond") << 255 << 4 << "CH 255 Unknown";
    }

    void eventLabels() {
        QFETCH(int, channel);
        QFETCH(int, event);
        QFETCH(QString, label);
        // The channel and event are narrowed to bytes, as the label function takes them.
        QCOMPARE(shell::eventLabelText(uint8_t(channel), uint8_t(event)), label);
    }

    void theSampleDiskListsItsRecordings() {
        const QString sample = newFolder(QStringLiteral("sample"));
        // The sample media set holds disk0.img, disk5802.img, diskwide.img and a vod folder.
        mkdisk::writeSampleMedia(sample.toStdString());
        shell::StartForms forms = start(sample + "/disk0.img", sample + "/vod");
        TMarlet& m = *forms.marlet;
        // The sample default disk lists 11 rows.
        QCOMPARE(m.DisklstvwRec->model()->rowCount(), 11);
        QCOMPARE(m.cboDrive->itemText(0), QStringLiteral("DISK 1 - 2GB"));
        // The disks of the other families, each given as the first drive.
        shell::StartForms disk5802 = start(sample + "/disk5802.img");
        QCOMPARE(disk5802.marlet->listView5802All->model()->rowCount(), 2);
        QCOMPARE(disk5802.marlet->listView5802Alarm->model()->rowCount(), 1);
        shell::StartForms wide = start(sample + "/diskwide.img");
        QCOMPARE(wide.marlet->DisklstvwRec->model()->rowCount(), 1);
        // After the last start, the one over the wide image, the NoxTool global gives the wide
        // disk family for index 0.
        QVERIFY(&NoxTool.familyOf(0) == &storage::kWideDiskFamily);
    }
};

int main(int argc, char** argv) {
    // The application object is created before the test object and stays alive while qExec runs
    // every private slot in turn.
    shell::QuillonApplication application(argc, argv);
    ScanAndListTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScanAndListTest.moc"
