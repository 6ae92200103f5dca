// The time search on the main form, offscreen, over media written for each
// test: the time-search image selects the recording of the pickers' moment
// and shows its picture on every kind of disk and in File Mode; no match,
// an empty list, a list not searched by time and a time that is no date;
// and what the search leaves of playback; the searches of the automation
// object over the form.
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <utility>

#include "shell/QuillonApplication.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/TimeTexts.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "tests/shell/FormOnMedia.h"
#include "tests/shell/TimeSearchFixtures.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "tools/mpeg4fixtures/Mpeg4Recording.h"
#include "ui/ClassLibraryError.h"
#include "ui/MessageBoxScript.h"

namespace {

using mediawriter::Recording;
using mediawriter::RecordingType;
using mediawriter::WrittenPicture;
using mediawriter::WrittenRecording;
using shell_test::AutomationOver;
using shell_test::clientText;
using shell_test::momentOf;
using shell_test::shownTimeText;
using shell_test::wideRecording;

mediawriter::Recording recording(uint8_t hour) { return shell_test::nineSecondRecording(hour); }

// Six one-second MPEG-4 groups with their sound, two to a block, on a disk of their own.
WrittenRecording writeMpeg4Disk(const QString& image) {
    mediawriter::DefaultDiskWriter disk(image.toStdString(), {.sizeBytes = 64ull << 20});
    WrittenRecording written =
        disk.area1().addRecording(mpeg4fixtures::mpeg4Recording({.start = {2009, 14, 6, 30, 11, 0, 5},
                                                                 .groups = 6,
                                                                 .framesPerGroup = 5,
                                                                 .framesPerSecond = 5,
                                                                 .quantizer = 10,
                                                                 .groupsPerBlock = 2}));
    disk.finish();
    return written;
}

QString timeTextOf(const WrittenPicture& picture) {
    return QString::fromStdString(FormatPictureTime(2, picture.time.dateHalf(), picture.time.timeHalf()));
}

int selectedRow(const QTreeView* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void click(shell::SkinImage* image) { QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(4, 4)); }

// The pickers set and the time-search image clicked, as the operator does it.
void searchFor(TMarlet& m, const QDateTime& moment) {
    m.dtpDate->setDate(moment.date());
    m.dtpTime->setTime(moment.time());
    click(m.go_pic);
}

// The first and last picture's moments of a recording, in the order written.
std::pair<QDateTime, QDateTime> picturesSpan(const WrittenRecording& written) {
    return {momentOf(written.blocks.front().pictures.front().time),
            momentOf(written.blocks.back().pictures.back().time)};
}

void chooseItem(shell::RadioGroup* group, int item) {
    QRadioButton* button = group->button(item);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

}  // namespace

class TimeSearchTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;
    QString disk_;
    std::vector<WrittenRecording> written_;

    QString newFolder(const QString& name) const {
        QDir().mkpath(media_.path(name));
        return media_.path(name);
    }

private slots:
    void initTestCase() {
        QVERIFY(media_.valid());
        QVERIFY(QDir::setCurrent(newFolder(QStringLiteral("start"))));
        disk_ = media_.path(QStringLiteral("default.img"));
        mediawriter::DefaultDiskWriter disk(disk_.toStdString());
        for (uint8_t hour : {9, 10, 11}) written_.push_back(disk.area1().addRecording(recording(hour)));
        disk.finish();
    }

    void cleanup() { qunsetenv("QUILLON_DRIVES"); }

    // Picture 4 of the third recording is the second of its block 1: item 2
    // of four, position 2 x 300 / 4 + 300.
    void aMomentInsideTheThirdRecordingSelectsItsRowAndShowsThatPicture() {
        ui::MessageBoxScript boxes;
        shell::StartForms forms = media_.start(disk_);
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.Source.CurEntry, 0);
        const WrittenPicture& picture = written_[2].blocks[1].pictures[1];
        for (int search = 0; search < 2; ++search) {  // the second time the row is the current one
            searchFor(m, momentOf(picture.time));
            QCOMPARE(selectedRow(m.DisklstvwRec), 2);
            QCOMPARE(m.Source.CurEntry, 2);
            QCOMPARE(m.tbPicSel->value(), 450);
            QCOMPARE(m.Fetch.readState().CurPicAddr, picture.sector);
            QCOMPARE(m.lblPicTime->text(), timeTextOf(picture));
            // The pickers keep the moment; the row click left them alone.
            QCOMPARE(QDateTime(m.dtpDate->date(), m.dtpTime->time()), momentOf(picture.time));
            QCOMPARE(m.Source.InTimeSearch, 0);
        }
        QVERIFY(boxes.shown().empty());
    }

    // Ten minutes before a recording finds its first picture; a second more
    // finds nothing, which is reported only while the flag allows it.
    // Six one-second groups with their sound, two to a block: the search
    // decodes its way to the group of each moment, a block's first group
    // included, which the view then holds and dates.
    void anMpeg4RecordingIsSearchedByItsGroups() {
        const QString image = media_.path(QStringLiteral("mpeg4.img"));
        const WrittenRecording written = writeMpeg4Disk(image);
        ui::MessageBoxScript boxes;
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        // The last group starts at the entry's end, which the entry holds too.
        std::vector<WrittenPicture> groups;
        for (const mediawriter::WrittenBlock& block : written.blocks) {
            groups.insert(groups.end(), block.pictures.begin(), block.pictures.end());
        }
        for (const WrittenPicture& group : groups) {
            searchFor(m, momentOf(group.time));
            QCOMPARE(m.Mpeg4.Mpeg4Block(), group.sector);
            QCOMPARE(m.lblPicTime->text(), timeTextOf(group));
        }
        QVERIFY(boxes.shown().empty());
    }

    void aMomentTooFarFromEveryRecordingChangesNothing() {
        struct Case {
            const char* name;
            int secondsBefore;
            uint8_t showNotFound;
            int boxes;
            int row;
        };
        const Case cases[] = {
            {.name = "600 s before the third", .secondsBefore = 600, .showNotFound = 1, .boxes = 0, .row = 2},
            {.name = "601 s before the third", .secondsBefore = 601, .showNotFound = 1, .boxes = 1, .row = 0},
            {.name = "601 s before, silenced", .secondsBefore = 601, .showNotFound = 0, .boxes = 0, .row = 0},
        };
        for (const Case& c : cases) {
            ui::MessageBoxScript boxes;
            shell::StartForms forms = media_.start(disk_);
            TMarlet& m = *forms.marlet;
            m.SetShowNotFound(c.showNotFound);
            const int positionBefore = m.tbPicSel->value();
            searchFor(m, momentOf(written_[2].start).addSecs(-c.secondsBefore));
            QVERIFY2(int(boxes.shown().size()) == c.boxes, c.name);
            if (c.boxes == 1) {
                QCOMPARE(boxes.shown()[0].text, QStringLiteral("No match found !"));
                QCOMPARE(boxes.shown()[0].icon, ui::MessageIcon::Information);
                QCOMPARE(m.tbPicSel->value(), positionBefore);
            }
            QVERIFY2(selectedRow(m.DisklstvwRec) == c.row, c.name);
            QVERIFY2(m.Source.CurEntry == c.row, c.name);
        }
    }

    void aRecordingFileIsFoundAndAnEmptyFolderIsNotSearched() {
        const QString files = newFolder(QStringLiteral("files"));
        std::vector<WrittenRecording> written;
        for (uint8_t hour : {13, 14}) {
            written.push_back(mediawriter::writeVodFile((files + QStringLiteral("/%1.VOD").arg(hour)).toStdString(),
                                                        recording(hour)));
        }
        ui::MessageBoxScript boxes;
        {
            shell::StartForms forms = media_.start(QString(), files);
            TMarlet& m = *forms.marlet;
            QVERIFY(m.FileMode->isChecked());
            const WrittenPicture& picture = written[1].blocks[1].pictures[1];
            searchFor(m, momentOf(picture.time));
            QCOMPARE(selectedRow(m.lstvwRec), 1);
            QCOMPARE(m.Source.CurEntry, 1);
            QCOMPARE(m.tbPicSel->value(), 450);
            QCOMPARE(m.lblPicTime->text(), timeTextOf(picture));
        }
        {
            shell::StartForms forms = media_.start(QString(), newFolder(QStringLiteral("empty")));
            TMarlet& m = *forms.marlet;
            searchFor(m, momentOf(written[1].start));
            QCOMPARE(m.lstvwRec->model()->rowCount(), 0);
        }
        QVERIFY(boxes.shown().empty());
    }

    // Position 6 x 250 / 10 + 250: picture 5 of block 1, item 6 of ten.
    void aWideRecordingIsSearchedByItsPictures() {
        const QString image = media_.path(QStringLiteral("wide.img"));
        WrittenRecording written;
        {
            mediawriter::WideDiskWriter disk(image.toStdString());
            written = disk.addRecording(wideRecording(9));
            disk.finish();
        }
        ui::MessageBoxScript boxes;
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        const WrittenPicture& picture = written.blocks[1].pictures[5];
        searchFor(m, momentOf(picture.time));
        QCOMPARE(m.tbPicSel->value(), 400);
        QCOMPARE(m.Fetch.readState().CurPicAddr, picture.sector);
        QVERIFY(boxes.shown().empty());
    }

    // Position numbers count from 1 through a recording, one header a
    // second; the position bar counts from the entry's first number. The
    // alarm list is not searched by time: its pickers are disabled.
    void a5802RecordingIsSearchedByItsHeadersAndItsAlarmListNotAtAll() {
        const QString image = media_.path(QStringLiteral("5802.img"));
        mediawriter::WrittenStream5802 stream;
        {
            mediawriter::Disk5802Writer disk(image.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            mediawriter::StreamRecording5802 alarmed;
            alarmed.start = {6, 3, 7, 0, 10, 0, 0, 0};
            alarmed.headers = 6;
            alarmed.alarms = {{.firstHeader = 2, .headers = 2, .event = 2, .channel = 7}};
            stream = streams.addRecording(alarmed);
            streams.finish();
        }
        ui::MessageBoxScript boxes;
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        searchFor(m, QDateTime(QDate(2006, 3, 7), QTime(10, 0, 4)));
        QCOMPARE(m.tbPicSel->value(),
                 m.tbPicSel->minimum() + int(stream.headers[4].positionNumber - stream.headers[0].positionNumber));
        QVERIFY(boxes.shown().empty());

        chooseItem(m.rgDiskRecType, 1);
        const int position = m.tbPicSel->value();
        QVERIFY_THROWS_EXCEPTION(ui::ClassLibraryError, m.btnFileSearchClick(nullptr));
        try {
            m.btnFileSearchClick(nullptr);
        } catch (const ui::ClassLibraryError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Cannot focus a disabled or invisible window"));
        }
        QCOMPARE(m.tbPicSel->value(), position);
        QCOMPARE(m.Source.InTimeSearch, 0);
    }

    // The first and the last second of a recording are found and shown on
    // every kind of list; a moment after the recording and one more than
    // ten minutes before it are no match, and move nothing.
    void theFirstAndLastSecondOfARecordingAreFoundOnEveryKindOfList() {
        struct Medium {
            QString drives;
            QString folder;
            QDateTime first;
            QDateTime last;
        };
        const auto defaultDisk = [&] {
            return Medium{disk_, {}, picturesSpan(written_[1]).first, picturesSpan(written_[1]).second};
        };
        const auto mpeg4Disk = [&] {
            const QString image = media_.path(QStringLiteral("mpeg4-ends.img"));
            const auto [first, last] = picturesSpan(writeMpeg4Disk(image));
            return Medium{image, {}, first, last};
        };
        const auto wideDisk = [&] {
            const QString image = media_.path(QStringLiteral("wide-ends.img"));
            mediawriter::WideDiskWriter disk(image.toStdString());
            const auto [first, last] = picturesSpan(disk.addRecording(wideRecording(9)));
            disk.finish();
            return Medium{image, {}, first, last};
        };
        const auto nvrFile = [&] {
            const QString folder = newFolder(QStringLiteral("nvr-ends"));
            const auto [first, last] = picturesSpan(mediawriter::writeVodFile(
                (folder + QStringLiteral("/15.VOD")).toStdString(), wideRecording(15), {.nvr = true}));
            return Medium{QString(), folder, first, last};
        };
        const auto disk5802 = [&] {
            const QString image = media_.path(QStringLiteral("5802-ends.img"));
            mediawriter::Disk5802Writer disk(image.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            mediawriter::StreamRecording5802 r;
            r.start = {6, 3, 7, 0, 10, 0, 0, 0};
            r.headers = 6;
            const mediawriter::WrittenStream5802 stream = streams.addRecording(r);
            streams.finish();
            return Medium{image, {}, momentOf(stream.headers.front().time), momentOf(stream.headers.back().time)};
        };
        const struct {
            const char* name;
            std::function<Medium()> write;
        } cases[] = {
            {"default-format disk, JPEG", defaultDisk},
            {"default-format disk, MPEG-4", mpeg4Disk},
            {"wide disk", wideDisk},
            {"NVR recording file", nvrFile},
            {"5802 disk", disk5802},
        };
        for (const auto& c : cases) {
            const Medium medium = c.write();
            ui::MessageBoxScript boxes;
            shell::StartForms forms = media_.start(medium.drives, medium.folder);
            TMarlet& m = *forms.marlet;
            for (const QDateTime& moment : {medium.first, medium.last, medium.first}) {
                m.dtpDate->setDate(moment.date());
                m.dtpTime->setTime(moment.time());
                QVERIFY2(m.searchPickedMoment() == shell::TimeSearch::Outcome::Placed, c.name);
                QCOMPARE(m.lblPicTime->text(), shownTimeText(moment));
            }
            const int position = m.tbPicSel->value();
            for (const QDateTime& moment : {medium.last.addSecs(1), medium.first.addSecs(-601)}) {
                m.dtpDate->setDate(moment.date());
                m.dtpTime->setTime(moment.time());
                QVERIFY2(m.searchPickedMoment() == shell::TimeSearch::Outcome::NoMatch, c.name);
                QVERIFY2(m.tbPicSel->value() == position, c.name);
            }
            QVERIFY2(boxes.shown().empty(), c.name);
        }
    }

    // Pictures are placed by their own times: a block whose header's start
    // says month 0 still shows the picture searched for; one whose picture
    // says month 0 ends the search with the conversion error.
    void aPictureTimeThatIsNoDateEndsTheSearchWithTheConversionError() {
        const QString image = media_.path(QStringLiteral("nodate.img"));
        WrittenRecording written;
        {
            mediawriter::DefaultDiskWriter disk(image.toStdString(), {.sizeBytes = 64ull << 20});
            written = disk.area1().addRecording(recording(10));
            disk.finish();
        }
        const WrittenPicture& picture = written.blocks[1].pictures[1];
        const auto zeroByte = [&image](uint64_t offset) {
            QFile file(image);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(qint64(offset)));
            QCOMPARE(file.write(QByteArray(1, '\0')), qint64(1));
        };
        zeroByte(uint64_t(written.blocks[1].sector) * 512 + 7);  // the block's start month
        ui::MessageBoxScript boxes;
        {
            shell::StartForms forms = media_.start(image);
            TMarlet& m = *forms.marlet;
            searchFor(m, momentOf(picture.time));
            QCOMPARE(m.lblPicTime->text(), timeTextOf(picture));
            QVERIFY(boxes.shown().empty());
        }
        zeroByte(uint64_t(picture.sector) * 512 + 15);  // the picture's month
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        searchFor(m, momentOf(picture.time));
        QCOMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Invalid argument to date encode"));
        QCOMPARE(m.Source.InTimeSearch, 0);
    }

    // A JPEG row without an end time ends where it starts; the table keeps
    // that for the rows the scan reached.
    void jpegRowsWithoutAnEndTimeTakeTheirStart() {
        ui::MessageBoxScript boxes;
        shell::StartForms forms = media_.start(disk_);
        TMarlet& m = *forms.marlet;
        const auto endYear = [&m](size_t row) {
            const uint8_t* end = m.Source.EntryTable.data() + row * sizeof(TEntryRow) + 8;
            return end[0] | end[1] << 8;
        };
        for (size_t row : {0, 1, 2}) std::fill_n(m.Source.EntryTable.data() + row * sizeof(TEntryRow) + 8, 8, 0);
        searchFor(m, momentOf(written_[1].start));
        QCOMPARE(m.Source.CurEntry, 1);
        QCOMPARE(endYear(0), 2006);
        QCOMPARE(endYear(1), 2006);
        QCOMPARE(endYear(2), 0);
        QVERIFY(boxes.shown().empty());
    }

    // The folder is searched before the view shows it: a moment that none of
    // its files holds answers the miss and leaves the mode, the recording,
    // its picture and the folder listed as they were; one that a file holds
    // opens the folder in File Mode at that picture.
    void aFolderSearchThatMissesLeavesTheViewAlone() {
        const QString files = newFolder(QStringLiteral("automation-files"));
        const WrittenRecording inFile =
            mediawriter::writeVodFile((files + QStringLiteral("/14.VOD")).toStdString(), recording(14));
        ui::MessageBoxScript boxes;
        shell::StartForms forms = media_.start(disk_);
        TMarlet& m = *forms.marlet;
        AutomationOver automation(m);
        QVERIFY(!m.FileMode->isChecked());
        const QString shown = m.lblPicTime->text();
        const int entry = m.Source.CurEntry;
        const int position = m.tbPicSel->value();
        const int filesListed = m.FileListBox1->count();

        automation.object.PlayTimeFromDir(files, QStringLiteral("03/08/2006 17:00:04"));
        QCOMPARE(automation.object.errorInfo(), QStringLiteral("No match found !"));
        QVERIFY(!m.FileMode->isChecked());
        QCOMPARE(m.Source.CurEntry, entry);
        QCOMPARE(m.tbPicSel->value(), position);
        QCOMPARE(m.lblPicTime->text(), shown);
        QCOMPARE(m.FileListBox1->count(), filesListed);
        QTRY_COMPARE(int(boxes.shown().size()), 1);  // the operator hears of it afterwards

        const WrittenPicture& picture = inFile.blocks[1].pictures[1];
        automation.object.PlayTimeFromDir(files, clientText(momentOf(picture.time)));
        QVERIFY2(automation.object.errorInfo().isEmpty(), qPrintable(automation.object.errorInfo()));
        QVERIFY(m.FileMode->isChecked());
        QCOMPARE(m.tbPicSel->value(), 450);
        QCOMPARE(m.lblPicTime->text(), timeTextOf(picture));
        QVERIFY(m.tmrPlay->isActive());
        automation.object.SetBtnStop(1);
    }

    // A recording whose blocks cannot be read where the moment lies (a disk
    // image cut short before them, a recording file whose middle block is
    // blank): the search answers the read error the view shows for such
    // blocks, to the automation's client and to the operator alike.
    void aSearchIntoBlocksThatCannotBeReadAnswersTheReadError() {
        const QString cut = media_.path(QStringLiteral("cut-short.img"));
        QFile::copy(disk_, cut);
        QVERIFY(QFile::resize(cut, qint64(written_[1].blocks[0].sector) * 512));
        const QString files = newFolder(QStringLiteral("blank-block"));
        const QString file = files + QStringLiteral("/15.VOD");
        const WrittenRecording blanked = mediawriter::writeVodFile(file.toStdString(), recording(15));
        {
            QFile vod(file);
            QVERIFY(vod.open(QIODevice::ReadWrite));
            QVERIFY(vod.seek(qint64(blanked.blocks[1].sector) * 512));
            vod.write(QByteArray(qsizetype(records::kBlockSectors) * 512, '\0'));
        }
        const QString wideImage = media_.path(QStringLiteral("wide-blank-block.img"));
        WrittenRecording wide;
        {
            mediawriter::WideDiskWriter disk(wideImage.toStdString());
            wide = disk.addRecording(wideRecording(9));
            disk.finish();
        }
        const QString nvrFiles = newFolder(QStringLiteral("nvr-blank-block"));
        const QString nvrFile = nvrFiles + QStringLiteral("/15.VOD");
        const WrittenRecording nvr =
            mediawriter::writeVodFile(nvrFile.toStdString(), wideRecording(15), {.nvr = true});
        for (const auto& [path, sector] : {std::pair{wideImage, wide.blocks[1].sector},
                                           std::pair{nvrFile, nvr.blocks[1].sector}}) {
            QFile blanked(path);
            QVERIFY(blanked.open(QIODevice::ReadWrite));
            QVERIFY(blanked.seek(qint64(sector) * 512));
            blanked.write(QByteArray(qsizetype(records::kBlockSectors) * 512, '\0'));
        }
        const QString unreadable = QStringLiteral("Data reads error !");
        struct Case {
            const char* name;
            QString drives;
            QString fileDir;
            QDateTime moment;
            bool rowShowsTheError;  // the recording's first block cannot be read either
        };
        const Case cases[] = {
            {.name = "a disk cut short",
             .drives = cut,
             .fileDir = {},
             .moment = momentOf(written_[1].blocks[1].pictures[1].time),
             .rowShowsTheError = true},
            {.name = "a recording file with a blank block",
             .drives = {},
             .fileDir = files,
             .moment = momentOf(blanked.blocks[1].pictures[1].time),
             .rowShowsTheError = false},
            {.name = "a wide disk with a blank block",
             .drives = wideImage,
             .fileDir = {},
             .moment = momentOf(wide.blocks[1].pictures[1].time),
             .rowShowsTheError = false},
            {.name = "an NVR recording file with a blank block",
             .drives = {},
             .fileDir = nvrFiles,
             .moment = momentOf(nvr.blocks[1].pictures[1].time),
             .rowShowsTheError = false},
        };
        for (const Case& c : cases) {
            ui::MessageBoxScript boxes;
            shell::StartForms forms = media_.start(c.drives, c.fileDir);
            TMarlet& m = *forms.marlet;
            AutomationOver automation(m);
            automation.object.SetPlayTime(clientText(c.moment));
            QCOMPARE(automation.object.errorInfo(), unreadable);
            if (c.rowShowsTheError) QCOMPARE(m.lblPicTime->text(), unreadable);
            searchFor(m, c.moment);
            QVERIFY2(boxes.shown().size() == 1, c.name);
            QCOMPARE(boxes.shown()[0].text, unreadable);
        }
    }

    // Playing, a search in another row goes on playing there; in the row on
    // show the position moves under the running timer. A search that starts
    // with the Play button disabled leaves it so, with Stop and Pause enabled.
    void aSearchWhilePlayingPlaysOnFromThePictureFound() {
        ui::MessageBoxScript boxes;
        shell::StartForms forms = media_.start(disk_);
        TMarlet& m = *forms.marlet;
        m.btnPlayMouseUp(m.btnPlay);
        QVERIFY(m.tmrPlay->isActive());
        searchFor(m, momentOf(written_[2].blocks[1].pictures[1].time));
        QCOMPARE(m.Source.CurEntry, 2);
        QVERIFY(m.tmrPlay->isActive());
        QCOMPARE(m.lblStatus->text(), QStringLiteral("PLAY"));
        QCOMPARE(m.btnPlay->faceNumber(), int(shell::SkinFace::Pause));
        QCOMPARE(m.tbPicSel->value(), 450);

        searchFor(m, momentOf(written_[2].blocks[0].pictures[2].time));
        QVERIFY(m.tmrPlay->isActive());
        QCOMPARE(m.tbPicSel->value(), 225);

        m.btnStopMouseUp(m.btnStop);
        m.btnPlay->setEnabled(false);
        searchFor(m, momentOf(written_[0].blocks[1].pictures[0].time));
        QCOMPARE(m.Source.CurEntry, 0);
        QVERIFY(m.tmrPlay->isActive());
        QVERIFY(!m.btnPlay->isEnabled());
        QVERIFY(m.btnStop->isEnabled() && m.btnPause->isEnabled());
        QVERIFY(boxes.shown().empty());
    }
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    TimeSearchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TimeSearchTest.moc"
