// The snapshot, the list copy, the export launch and the export dialog on the
// main form over media from the writer, the export worker played by a fake:
// the saved snapshot judged by djpeg and by its check bytes, the old file
// kept on No and on a failed write, the clipboard of a filtered list and of a
// 5802 alarm list, the rows a request copies, Export All's dialogs, the
// dialog's ranges, kinds, prefixes, Cancel and end handler, and its previews
// and multiplexer searches.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

#include <time.h>

#include "automation/AutomationModule.h"
#include "automation/TQRT_AIImpl.h"
#include "export/ExportWorker.h"
#include "shell/MarletAutomationViewer.h"
#include "shell/QuillonApplication.h"
#include "shell/SaveFileDialog.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/export/TExport.h"
#include "shell/source/ListRows.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "tests/shell/ExportDialogWatch.h"
#include "tests/shell/FormOnMedia.h"
#include "tests/storage/DjpegJudge.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "tools/mpeg4fixtures/Mpeg4Recording.h"
#include "ui/MessageBoxScript.h"

namespace {

using mediawriter::Recording;
using mediawriter::RecordingType;
using mediawriter::WrittenRecording;
using shell_test::DialogWatch;

// What the fake workers of a test were asked and answered.
struct WorkerLog {
    std::vector<exporting::ExportJob> jobs;
    int cancels = 0;
    QPointer<exporting::ExportWorker> current;
};

// A worker that records its job and ends when told (or at once with a
// result given), as the real one reports: through its finished signal.
class FakeWorker final : public exporting::ExportWorker {
    Q_OBJECT
public:
    FakeWorker(WorkerLog& log, std::optional<int32_t> result) : log_(log), result_(result) {}

    void start(const exporting::ExportJob& job, exporting::ExportHost&) override {
        log_.jobs.push_back(job);
        log_.current = this;
        running_ = true;
        if (result_) QTimer::singleShot(0, this, [this] { finish(*result_); });
    }
    void cancel() override { ++log_.cancels; }
    bool running() const override { return running_; }

    void finish(int32_t result) {
        running_ = false;
        emit finished(result);
    }

private:
    WorkerLog& log_;
    std::optional<int32_t> result_;
    bool running_ = false;
};

exporting::ExportWorkerFactory fakeWorkers(WorkerLog& log, std::optional<int32_t> result = std::nullopt) {
    return [&log, result] { return std::make_unique<FakeWorker>(log, result); };
}

// The machine's time zone, as TZ names it, for the life of the object.
class MachineZone {
public:
    explicit MachineZone(const char* zone) : previous_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~MachineZone() {
        if (previous_.isNull()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", previous_);
        }
        tzset();
    }
    MachineZone(const MachineZone&) = delete;
    MachineZone& operator=(const MachineZone&) = delete;

private:
    QByteArray previous_;
};

// The request the export button would hand the dialog for the row on show.
struct ExportLaunchProbe {
    explicit ExportLaunchProbe(TMarlet& m) {
        DialogWatch watch([this](TExport& dialog) {
            request = dialog.request();
            dialog.btnExitClick(dialog.btnExit);
        });
        m.btnExportMouseUp(m.btnExport);
    }
    std::optional<exporting::TExportRequest> request;
};

// The save dialog answered with a path, and the name it proposed kept.
class SaveAnswer {
public:
    explicit SaveAnswer(QString path) {
        previous_ = shell::setSaveFileChooser([this, path](const shell::SaveFileRequest& request) {
            proposed = request;
            ++asked;
            return path;
        });
    }
    ~SaveAnswer() { shell::setSaveFileChooser(previous_); }
    shell::SaveFileRequest proposed;
    int asked = 0;

private:
    shell::SaveFileChooser previous_;
};

std::vector<uint8_t> fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

QByteArray hashOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

uint8_t xorOf(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    uint8_t x = 0;
    for (size_t i = from; i < to && i < bytes.size(); ++i) x ^= bytes[i];
    return x;
}

Recording recordingAt(RecordingType type, TRecTime start, uint32_t pictures, uint32_t perBlock = 0) {
    Recording r;
    r.type = type;
    r.start = start;
    r.pictures = pictures;
    r.picturesPerBlock = perBlock;
    return r;
}

// A request for a disk entry whose drive the test marks as it needs.
exporting::TExportRequest entryRequest(int disk, uint32_t first, uint32_t last) {
    exporting::TExportRequest request;
    request.Disk = disk;
    TEntryRow row{};
    row.FirstSector = first;
    row.LastSector = last;
    request.Entry = row;
    return request;
}

bool pictureDrawn(const QImage& picture) {
    const QColor background(40, 44, 52);
    for (int y = 0; y < picture.height(); y += 7) {
        for (int x = 0; x < picture.width(); x += 7) {
            if (picture.pixelColor(x, y) != background) return true;
        }
    }
    return false;
}

}  // namespace

class ExportDialogTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;
    ScratchDir scratch_;

    // A default-format disk: a manual recording, two "Rec in" recordings, and
    // a recording of four blocks of five pictures.
    QString defaultDisk(std::vector<WrittenRecording>* written = nullptr) {
        const QString image = media_.path(QStringLiteral("default.img"));
        if (!QFile::exists(image)) {
            mediawriter::DefaultDiskWriter disk(image.toStdString());
            std::vector<WrittenRecording> rows;
            rows.push_back(disk.area1().addRecording(recordingAt(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 10)));
            rows.push_back(disk.area1().addRecording(recordingAt(RecordingType::RecIn, {2006, 8, 3, 10, 9, 0, 3}, 10)));
            rows.push_back(disk.area1().addRecording(recordingAt(RecordingType::RecIn, {2006, 9, 3, 15, 9, 0, 3}, 10)));
            rows.push_back(disk.area1().addRecording(recordingAt(RecordingType::Timer, {2006, 10, 3, 20, 9, 0, 3}, 20, 5)));
            disk.finish();
            defaultRows_ = rows;
        }
        if (written) *written = defaultRows_;
        return image;
    }
    std::vector<WrittenRecording> defaultRows_;

    void chooseDiskType(TMarlet& m, int type) {
        m.rgDiskRecType->setItemIndex(type);
        m.rgDiskRecTypeClick(m.rgDiskRecType);
    }

    // A default-format disk of its own holding one MPEG-4 recording.
    WrittenRecording mpeg4Disk(const QString& name, const mpeg4fixtures::Mpeg4RecordingRequest& request) {
        mediawriter::DefaultDiskWriter disk(media_.path(name).toStdString());
        WrittenRecording written = disk.area1().addRecording(mpeg4fixtures::mpeg4Recording(request));
        disk.finish();
        return written;
    }

private slots:
    void initTestCase() {
        QVERIFY(media_.valid());
        QVERIFY(QDir::setCurrent(media_.newFolder(QStringLiteral("start"))));
    }

    void cleanup() { qunsetenv("QUILLON_DRIVES"); }

    // --- Snapshot ---------------------------------------------------------------------------

    // The shown picture is read again, cropped and encoded: djpeg opens the
    // file at the picture's size, the header keeps the record's bytes and the
    // check bytes are the XORs; the number and the folder move on.
    void theSnapshotSavesTheShownPictureBehindItsHeader() {
        std::vector<WrittenRecording> written;
        shell::StartForms forms = media_.start(defaultDisk(&written));
        TMarlet& m = *forms.marlet;
        m.NVRlstvwRecClick(m.DisklstvwRec);
        m.View.OsdOn = 1;
        const QString folder = media_.newFolder(QStringLiteral("shots"));
        SaveAnswer answer(folder + QStringLiteral("/first"));
        m.btnShotMouseUp(m.btnShot);

        QCOMPARE(answer.proposed.defaultName, QStringLiteral("20060307_090503_001"));
        QCOMPARE(answer.proposed.filter, QStringLiteral("JPEG files (*.jpg)"));
        const std::vector<uint8_t> file = fileBytes(folder + QStringLiteral("/first.jpg"));
        QVERIFY(file.size() > 64);
        const std::vector<uint8_t> record =
            shell_test::FormOnMedia::sectors(media_.path(QStringLiteral("default.img")),
                                             written[0].blocks[0].pictures[0].sector, 1);
        QVERIFY(std::equal(record.begin(), record.begin() + 6, file.begin()));
        QVERIFY(std::equal(record.begin() + 8, record.begin() + 64, file.begin() + 8));
        QCOMPARE(file[6], xorOf(file, 12, 20));
        QCOMPARE(file[7], xorOf(file, 64, file.size()));
        const DjpegResult judged = decodeWithDjpeg(file, scratch_);
        QVERIFY(judged.clean);
        QCOMPARE(judged.width, 352);
        QCOMPARE(judged.height, 288);
        QCOMPARE(m.Export.ShotNumber, 2);
        QCOMPARE(m.Export.ShotDir, folder);
        QCOMPARE(m.btnShot->faceNumber(), int(shell::SkinFace::Snapshot));
    }

    // No at the overwrite question and a write that fails both keep the old
    // file as it was; No keeps the number too.
    void theOldFileStaysOnNoAndOnAFailedWrite() {
        shell::StartForms forms = media_.start(defaultDisk());
        TMarlet& m = *forms.marlet;
        m.NVRlstvwRecClick(m.DisklstvwRec);
        const QString folder = media_.newFolder(QStringLiteral("keep"));
        const QString old = folder + QStringLiteral("/old.jpg");
        writeFile(old, "the old picture");
        const QByteArray before = hashOf(old);
        {
            ui::MessageBoxScript boxes;
            boxes.queueReply(ui::No);
            SaveAnswer answer(old);
            m.btnShotMouseUp(m.btnShot);
            QCOMPARE(int(boxes.shown().size()), 1);
            QCOMPARE(boxes.shown()[0].text, QStringLiteral("File name already exists , overwrite it ?"));
            QCOMPARE(hashOf(old), before);
            QCOMPARE(m.Export.ShotNumber, 1);
        }
        // The file is written beside its final name first: a name with no
        // room for the temporary one makes the write fail after Yes.
        const QString longName = folder + QLatin1Char('/') + QString(248, QLatin1Char('n')) + QStringLiteral(".jpg");
        writeFile(longName, "kept");
        const QByteArray kept = hashOf(longName);
        ui::MessageBoxScript boxes;
        boxes.queueReply(ui::Yes);
        SaveAnswer answer(longName);
        shell::guardHandler([&] { m.btnShotMouseUp(m.btnShot); });
        QCOMPARE(hashOf(longName), kept);
        QCOMPARE(int(boxes.shown().size()), 2);
        QVERIFY(boxes.shown()[1].text.startsWith(QStringLiteral("Cannot create file")));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    }

    // A picture on show that could not be read saves nothing and says so.
    void anUnreadablePictureSavesNothing() {
        const QString folder = media_.newFolder(QStringLiteral("unreadable"));
        const QString path = folder + QStringLiteral("/a.VOD");
        const WrittenRecording written =
            mediawriter::writeVodFile(path.toStdString(), recordingAt(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 5));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(qint64(written.blocks[0].pictures[0].sector) * 512));
            file.write(QByteArray(512, '\0'));
        }
        shell::StartForms forms = media_.start(QString(), folder);
        TMarlet& m = *forms.marlet;
        QVERIFY(m.FileMode->isChecked());
        shell::selectRow(m.lstvwRec, 0);
        m.lstvwRecFileClick(m.lstvwRec);
        ui::MessageBoxScript boxes;
        SaveAnswer answer(media_.newFolder(QStringLiteral("none")) + QStringLiteral("/x"));
        m.btnShotMouseUp(m.btnShot);
        QCOMPARE(answer.asked, 0);
        QCOMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Data reads error !"));
        QVERIFY(QDir(media_.path(QStringLiteral("none"))).isEmpty());
    }

    // The snapshot is of the picture on show as it was read to be shown: a
    // picture damaged on the disk after it was shown is saved as it was
    // shown, with its own header and time, never composed from what the
    // disk holds now.
    void aPictureDamagedAfterItWasShownIsSavedAsShown() {
        const QString folder = media_.newFolder(QStringLiteral("damaged-later"));
        const QString path = folder + QStringLiteral("/a.VOD");
        const WrittenRecording written =
            mediawriter::writeVodFile(path.toStdString(), recordingAt(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 5));
        const uint32_t sector = written.blocks[0].pictures[0].sector;
        const std::vector<uint8_t> shown = shell_test::FormOnMedia::sectors(path, sector, 1);
        shell::StartForms forms = media_.start(QString(), folder);
        TMarlet& m = *forms.marlet;
        QVERIFY(m.FileMode->isChecked());
        shell::selectRow(m.lstvwRec, 0);
        m.lstvwRecFileClick(m.lstvwRec);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(qint64(sector) * 512));
            file.write(QByteArray(512, '\0'));
        }
        ui::MessageBoxScript boxes;
        const QString shots = media_.newFolder(QStringLiteral("shown-shots"));
        SaveAnswer answer(shots + QStringLiteral("/later"));
        m.btnShotMouseUp(m.btnShot);

        QCOMPARE(int(boxes.shown().size()), 0);
        QVERIFY(answer.proposed.defaultName.startsWith(QStringLiteral("20060307_090503_")));
        const std::vector<uint8_t> file = fileBytes(shots + QStringLiteral("/later.jpg"));
        QVERIFY(file.size() > 64);
        QVERIFY(std::equal(shown.begin(), shown.begin() + 6, file.begin()));
        QVERIFY(std::equal(shown.begin() + 8, shown.begin() + 64, file.begin() + 8));
        QVERIFY(decodeWithDjpeg(file, scratch_).clean);
    }

    // A disk's picture is not the picture of File Mode with no file chosen:
    // the snapshot then says the picture cannot be read and saves nothing.
    void aPictureOfTheDiskIsNotSavedForFileMode() {
        shell::StartForms forms = media_.start(defaultDisk(), media_.newFolder(QStringLiteral("no-files")));
        TMarlet& m = *forms.marlet;
        m.NVRlstvwRecClick(m.DisklstvwRec);
        m.FileMode->setChecked(true);
        QVERIFY(m.Source.selectedFile() == nullptr);
        ui::MessageBoxScript boxes;
        SaveAnswer answer(media_.newFolder(QStringLiteral("not-saved")) + QStringLiteral("/x"));
        m.btnShotMouseUp(m.btnShot);
        QCOMPARE(answer.asked, 0);
        QCOMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Data reads error !"));
        QVERIFY(QDir(media_.path(QStringLiteral("not-saved"))).isEmpty());
    }

    // The snapshots composed from the display's bitmaps and from the decoded
    // MPEG-4 frame save the picture on show, not a black one: a wide disk's
    // split view and one of its cameras, a 5802 disk's sixteen cameras and
    // one of them, an MPEG-4 group.
    void snapshotsFromTheDisplaysPicturesShowThem() {
        const QString wide = media_.path(QStringLiteral("shot-wide.img"));
        {
            mediawriter::WideDiskWriter disk(wide.toStdString());
            Recording r = recordingAt(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 16);
            r.width = 720;
            r.height = 288;
            r.channelMask = 0xFF;
            disk.addRecording(r);
            disk.finish();
        }
        const QString disk5802 = media_.path(QStringLiteral("shot-5802.img"));
        {
            mediawriter::Disk5802Writer disk(disk5802.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            mediawriter::StreamRecording5802 recording;
            recording.headers = 2;
            recording.channels = 16;
            recording.audio = false;
            streams.addRecording(recording);
            streams.finish();
        }
        mpeg4Disk(QStringLiteral("shot-mpeg4.img"),
                  {.groups = 2, .framesPerGroup = 5, .framesPerSecond = 5, .audio = false, .quantizer = 10});
        const QString mpeg4 = media_.path(QStringLiteral("shot-mpeg4.img"));
        struct Shot {
            const char* name;
            QString image;
            int selChannel;
        };
        const Shot shots[] = {{"wide split view", wide, 0},
                              {"wide camera 2", wide, 2},
                              {"5802 cameras", disk5802, 0},
                              {"5802 camera 3", disk5802, 3},
                              {"MPEG-4 group", mpeg4, 0}};
        const QString folder = media_.newFolder(QStringLiteral("display-shots"));
        for (const Shot& shot : shots) {
            shell::StartForms forms = media_.start(shot.image);
            TMarlet& m = *forms.marlet;
            QCoreApplication::processEvents();
            m.View.SelChannel = shot.selChannel;
            m.WMPaint();
            const QString path = folder + QLatin1Char('/') + QString::fromLatin1(shot.name).replace(' ', '_');
            SaveAnswer answer(path);
            m.btnShotMouseUp(m.btnShot);
            const std::vector<uint8_t> file = fileBytes(path + QStringLiteral(".jpg"));
            QVERIFY2(file.size() > 64, shot.name);
            const QImage saved = QImage::fromData(file.data() + 64, int(file.size() - 64), "JPEG");
            QVERIFY2(!saved.isNull(), shot.name);
            int lit = 0;
            for (int y = 0; y < saved.height(); y += 8) {
                for (int x = 0; x < saved.width(); x += 8) lit += qGray(saved.pixel(x, y)) > 24 ? 1 : 0;
            }
            const int samples = ((saved.width() + 7) / 8) * ((saved.height() + 7) / 8);
            QVERIFY2(lit * 2 > samples, shot.name);
        }
    }

    // --- The list to the clipboard ----------------------------------------------------------

    void copyPutsTheFilteredListOnTheClipboard() {
        shell::StartForms forms = media_.start(defaultDisk());
        TMarlet& m = *forms.marlet;
        chooseDiskType(m, 3);  // "Rec in"
        m.copy1Click(m.copy1);
        const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(lines[row + 1], QStringLiteral("%1\t%2\t\t%3\t")
                                         .arg(row + 1, 4, 10, QLatin1Char('0'))
                                         .arg(m.DisklstvwRec->model()->index(row, 2).data().toString(),
                                              m.DisklstvwRec->model()->index(row, 3).data().toString()));
        }
        QVERIFY(lines[1].contains(QStringLiteral("08/03/2006  09:10:03")));
    }

    // A 5802 alarm list of 9000 records is cut to 8001 rows.
    void a5802AlarmListOf9000GivesTheHeaderAnd8001Lines() {
        const QString image = media_.path(QStringLiteral("alarms.img"));
        {
            mediawriter::Disk5802Writer disk(image.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            streams.addRecording({});
            streams.finish();
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.diskFamily().storage, &storage::kDisk5802Family);
        NoxTool.Alarm5802Count = 9000;
        std::vector<uint8_t>& records = NoxTool.Alarm5802Records;
        for (size_t at = 0; at + TAlarmRecord5802::kBytes <= records.size(); at += TAlarmRecord5802::kBytes) {
            records[at + 4] = 1;  // a first sector: the list holds alarms
            records[at + 38] = 2;
            records[at + 39] = 1;
        }
        m.rgDiskRecType->setItemIndex(1);
        m.copy1Click(m.copy1);
        const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 1 + 8001 + 1);
        QCOMPARE(lines[0], QStringLiteral("\tStart Time\t\t\tStatus\t"));
        QVERIFY(lines[8001].startsWith(QStringLiteral("8001\t")));
        QVERIFY(lines[8001].endsWith(QStringLiteral("\t\tCH 02 Sensor\t")));
        NoxTool.Alarm5802Count = 0;
    }

    // The Copy of a wide disk's list, a 5802 disk's "All" list and the File
    // Mode list: each line holds the row the list shows at its place, its
    // times read from that family's own table.
    void copyPutsEachFamilysListAsItShowsIt() {
        const QString wide = media_.path(QStringLiteral("copy-wide.img"));
        {
            mediawriter::WideDiskWriter disk(wide.toStdString());
            for (const TRecTime start : {TRecTime{2006, 7, 3, 5, 9, 0, 3}, TRecTime{2006, 8, 3, 15, 10, 0, 4}}) {
                Recording r = recordingAt(RecordingType::Manual, start, 4);
                r.channelMask = 0x0F;
                r.width = 360;
                r.height = 288;
                disk.addRecording(r);
            }
            disk.finish();
        }
        const QString disk5802 = media_.path(QStringLiteral("copy-5802.img"));
        {
            mediawriter::Disk5802Writer disk(disk5802.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            mediawriter::StreamRecording5802 first;
            first.start = {6, 3, 7, 0, 9, 5, 3, 0};
            streams.addRecording(first);
            mediawriter::StreamRecording5802 second;
            second.start = {6, 3, 7, 0, 10, 0, 0, 0};
            streams.skipSectors(4096);
            streams.addRecording(second);
            streams.finish();
        }
        const QString files = media_.newFolder(QStringLiteral("copy-vod"));
        mediawriter::writeVodFile((files + QStringLiteral("/a.VOD")).toStdString(),
                                  recordingAt(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 5));
        mediawriter::writeVodFile((files + QStringLiteral("/b.VOD")).toStdString(),
                                  recordingAt(RecordingType::Timer, {2006, 9, 3, 5, 9, 0, 3}, 5));
        struct Case {
            const char* name;
            QString drives;
            QString fileDir;
            bool fileMode;
            QString endSuffix;  // the clipboard's end column after the list's text
        };
        for (const Case& c : {Case{.name = "wide disk", .drives = wide},
                              Case{.name = "5802 disk", .drives = disk5802},
                              Case{.name = "File Mode", .fileDir = files, .fileMode = true, .endSuffix = " MB"}}) {
            shell::StartForms forms = media_.start(c.drives, c.fileDir);
            TMarlet& m = *forms.marlet;
            if (c.fileMode) m.FileMode->setChecked(true);
            const QTreeView* list = c.fileMode ? m.lstvwRec : m.ActiveDiskList();
            QVERIFY2(list->model()->rowCount() == 2, c.name);
            m.copy1Click(m.copy1);
            const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
            QVERIFY2(lines.size() == 4, c.name);
            for (int row = 0; row < 2; ++row) {
                const QString cellStart = list->model()->index(row, 2).data().toString();
                const QString cellEnd = list->model()->index(row, 3).data().toString();
                QVERIFY2(!cellStart.startsWith(QStringLiteral("00/00")), c.name);
                QCOMPARE(lines[row + 1], QStringLiteral("%1\t%2\t\t%3%4\t")
                                             .arg(row + 1, 4, 10, QLatin1Char('0'))
                                             .arg(cellStart, cellEnd, c.endSuffix));
            }
        }
    }

    // --- Launch ----------------------------------------------------------------------------

    // A filtered list exports the row the list shows, copied into the request.
    void theRequestCarriesTheRowTheListShows() {
        shell::StartForms forms = media_.start(defaultDisk());
        TMarlet& m = *forms.marlet;
        chooseDiskType(m, 3);
        shell::selectRow(m.DisklstvwRec, 1);
        m.NVRlstvwRecClick(m.DisklstvwRec);
        const int32_t tableRow = m.Source.DiskIndexLists[3][1];
        const auto expected =
            TEntryRow::read(std::span<const uint8_t>(m.Source.EntryTable).subspan(size_t(tableRow) * TEntryRow::kBytes));
        std::optional<exporting::TExportRequest> seen;
        DialogWatch watch([&](TExport& dialog) {
            seen = dialog.request();
            dialog.btnExitClick(dialog.btnExit);
        });
        m.btnExportMouseUp(m.btnExport);
        QCOMPARE(watch.seen, 1);
        QVERIFY(seen && seen->Entry && !seen->FileEntry && !seen->WideEntry && !seen->Entry5802);
        QCOMPARE(seen->Entry->FirstSector, expected->FirstSector);
        QCOMPARE(seen->Entry->StartTime.Minute, uint8_t(15));
        QCOMPARE(m.Export.BatchExport, 0);
    }

    // File Mode maps the list position through the filter's list as every File Mode row does.
    void aFileModeRequestCarriesTheListedFile() {
        const QString folder = media_.newFolder(QStringLiteral("vod"));
        mediawriter::writeVodFile((folder + QStringLiteral("/a.VOD")).toStdString(),
                                  recordingAt(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 5));
        mediawriter::writeVodFile((folder + QStringLiteral("/b.VOD")).toStdString(),
                                  recordingAt(RecordingType::RecIn, {2006, 8, 3, 5, 9, 0, 3}, 5));
        mediawriter::writeVodFile((folder + QStringLiteral("/c.VOD")).toStdString(),
                                  recordingAt(RecordingType::RecIn, {2006, 9, 3, 5, 9, 0, 3}, 5));
        shell::StartForms forms = media_.start(QString(), folder);
        TMarlet& m = *forms.marlet;
        m.FileMode->setChecked(true);
        m.rgRecType->setItemIndex(3);
        m.rgRecTypeClick(m.rgRecType);
        shell::selectRow(m.lstvwRec, 1);
        m.lstvwRecFileClick(m.lstvwRec);
        std::optional<exporting::TExportRequest> seen;
        DialogWatch watch([&](TExport& dialog) {
            seen = dialog.request();
            dialog.btnExitClick(dialog.btnExit);
        });
        m.btnExportMouseUp(m.btnExport);
        QVERIFY(seen && seen->FileEntry && !seen->Entry);
        QCOMPARE(QString::fromStdString(seen->FileEntry->FilePath), folder + QStringLiteral("/c.VOD"));
    }

    // All cameras on a 5802 disk test bit 31, which 16-bit masks never have.
    void all5802CamerasAreNoSuchTypeOfRecord() {
        const QString image = media_.path(QStringLiteral("launch5802.img"));
        {
            mediawriter::Disk5802Writer disk(image.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            streams.addRecording({});
            streams.finish();
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        m.NVRlstvwRecClick(m.listView5802All);
        std::optional<exporting::TExportRequest> seen;
        DialogWatch watch([&](TExport& dialog) {
            seen = dialog.request();
            dialog.btnExitClick(dialog.btnExit);
        });
        {
            ui::MessageBoxScript boxes;
            m.View.SelChannel = 0;
            m.btnExportMouseUp(m.btnExport);
            QCOMPARE(watch.seen, 0);
            QCOMPARE(int(boxes.shown().size()), 1);
            QCOMPARE(boxes.shown()[0].text, QStringLiteral("No such type of record."));
        }
        m.View.SelChannel = 2;
        m.btnExportMouseUp(m.btnExport);
        QCOMPARE(watch.seen, 1);
        QVERIFY(seen && seen->Entry5802 && !seen->Entry);
    }

    // One dialog a row, each saving at once; the abort of the second ends the
    // batch with its message, and the third row gets no dialog.
    void exportAllRunsADialogPerRowUntilAnAbort() {
        shell::StartForms forms = media_.start(defaultDisk());
        TMarlet& m = *forms.marlet;
        chooseDiskType(m, 0);
        WorkerLog log;
        int rows = 0;
        m.Export.WorkerFactory = [&]() -> std::unique_ptr<exporting::ExportWorker> {
            return std::make_unique<FakeWorker>(log, ++rows == 2 ? exporting::kExportCancelled : exporting::kExportComplete);
        };
        const QString folder = media_.newFolder(QStringLiteral("batch"));
        SaveAnswer answer(folder + QStringLiteral("/trip.AVI"));
        ui::MessageBoxScript boxes;
        m.ExportAll1Click(m.ExportAll1);
        QCOMPARE(answer.proposed.filter, QStringLiteral("AVI files (*.avi)"));
        QCOMPARE(int(log.jobs.size()), 2);
        QVERIFY(log.jobs[0].batch.running);
        QCOMPARE(log.jobs[1].batch.BatchIndex, 1);
        QCOMPARE(log.jobs[1].batch.BatchCount, 4);
        QCOMPARE(QString::fromStdString(log.jobs[0].batch.BatchFolder), folder + QStringLiteral("/trip"));
        QCOMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Exporting process aborted !"));
        QCOMPARE(m.Export.BatchExport, 0);
        m.Export.WorkerFactory = {};
    }

    // --- The dialog ------------------------------------------------------------------------

    // The dialog opens on AVI whatever kind was used last.
    void theDialogOpensOnAviAfterAJpgExport() {
        shell::StartForms forms = media_.start(QString());
        TMarlet& m = *forms.marlet;
        m.Export.ExportKind = 1;
        m.Export.OutputNames[exporting::ExportKind::Avi] = QStringLiteral("clip");
        m.Export.OutputNames[exporting::ExportKind::Jpg] = QStringLiteral("pictures");
        TExport dialog(m.exportDialogHost(), entryRequest(0, 0, 100));
        QVERIFY(dialog.outputButton(exporting::ExportKind::Avi)->isChecked());
        QCOMPARE(m.Export.ExportKind, 0);
        QCOMPARE(dialog.edtPrefix->text(), QStringLiteral("clip"));
        dialog.outputButton(exporting::ExportKind::Jpg)->setChecked(true);
        QCOMPARE(m.Export.ExportKind, 1);
        QCOMPARE(dialog.lblPrefix->text(), QStringLiteral("File Path :"));
        QCOMPARE(dialog.edtPrefix->text(), QStringLiteral("pictures"));
        QVERIFY(dialog.cbSize720->isHidden());
        QVERIFY(dialog.btnSave->isEnabled());
        m.Export.WorkerFactory = {};
        TExport withoutWorker(m.exportDialogHost(), entryRequest(0, 0, 100));
        QVERIFY(!withoutWorker.btnSave->isEnabled());  // no worker to start
    }

    void theRangesOfEachKindOfEntry_data() {
        QTest::addColumn<int>("kind");  // 0 default, 1 wide, 2 5802, 3 recording file
        QTest::addColumn<uint32_t>("span");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("a default entry within one block") << 0 << 4095u << 299 << 0 << 299;
        QTest::newRow("a default entry of three blocks") << 0 << 3u * 4096 << 899 << 0 << 899;
        QTest::newRow("a default entry into a fourth block") << 0 << 3u * 4096 + 100 << 1199 << 0 << 1199;
        QTest::newRow("a wide entry of two blocks") << 1 << 4096u << 499 << 0 << 499;
        QTest::newRow("a 5802 entry of positions 7 to 107") << 2 << 100u << 100 << 0 << 100;
        QTest::newRow("a recording file under one block") << 3 << 1000000u << 299 << 0 << 299;
        QTest::newRow("a recording file of its first header only") << 3 << 2048u << 0 << 0 << 0;
        QTest::newRow("a recording file of two blocks") << 3 << 2u * 2097152 << 599 << 0 << 599;
    }

    // The positions come from the request's row alone; the drive read has no
    // disk behind it, so every preview finds nothing and the ends stay put.
    // A wide entry's bars reach only the blocks its recording holds: its two
    // blocks are on the disk.
    void theRangesOfEachKindOfEntry() {
        QFETCH(int, kind);
        QFETCH(uint32_t, span);
        QFETCH(int, maximum);
        QFETCH(int, start);
        QFETCH(int, end);
        const QString wide = media_.path(QStringLiteral("ranges-wide.img"));
        TEntryRowWide wideRow{};
        if (kind == 1) {
            mediawriter::WideDiskWriter disk(wide.toStdString());
            Recording r = recordingAt(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 8, 4);
            r.channelMask = 0xFF;
            r.width = 360;
            r.height = 288;
            QCOMPARE(int(disk.addRecording(r).blocks.size()), 2);
            wideRow = disk.rows().back();
            disk.finish();
        }
        shell::StartForms forms = media_.start(kind == 1 ? wide : QString());
        TMarlet& m = *forms.marlet;
        const int kDrive = kind == 1 ? 0 : 7;
        if (kind != 3) {
            const QSignalBlocker quiet(m.DiskMode);
            m.DiskMode->setChecked(true);
        }
        exporting::TExportRequest request;
        request.Disk = kDrive;
        NoxTool.DriveFamily[kDrive] = kind == 1   ? &storage::kWideDiskFamily
                                      : kind == 2 ? &storage::kDisk5802Family
                                                  : nullptr;
        if (kind == 0) request = entryRequest(kDrive, 10000, 10000 + span);
        if (kind == 1) {
            TEntryRowWide row = wideRow;
            row.LastSector = row.FirstSector + span;
            request.WideEntry = row;
            m.View.SelChannel = 1;
        }
        if (kind == 2) {
            TEntryRow5802 row{};
            row.FirstPosition = 7;
            row.LastPosition = 7 + span;
            request.Entry5802 = row;
        }
        ui::MessageBoxScript boxes;
        if (kind == 3) {
            m.FileMode->setChecked(true);
            TVodFileRow file;
            file.FilePath = media_.path(QStringLiteral("missing.VOD")).toStdString();
            file.FileSize = span;
            request.FileEntry = file;
        }
        {
            TExport dialog(m.exportDialogHost(), request);
            QCOMPARE(dialog.tbEnd->maximum(), maximum);
            QCOMPARE(dialog.tbStart->value(), start);
            QCOMPARE(dialog.tbEnd->value(), end);
            QCOMPARE(!dialog.Shape1->isHidden(), kind == 2);
        }
        NoxTool.DriveFamily[kDrive] = nullptr;
        m.View.SelChannel = 0;
    }

    // A wide row whose index claims the last sector a 32-bit address names,
    // over a recording of three blocks: the dialog's bars reach the three
    // blocks, as the main form's bar does, and the end takes the camera's
    // last picture.
    void aWideRowsBarsReachTheBlocksItsRecordingHolds() {
        const QString image = media_.path(QStringLiteral("claim-wide.img"));
        WrittenRecording written;
        {
            mediawriter::WideDiskWriter disk(image.toStdString());
            Recording r = recordingAt(RecordingType::Manual, {2006, 7, 3, 5, 9, 0, 3}, 12, 4);
            r.channelMask = 0x0F;
            r.width = 360;
            r.height = 288;
            written = disk.addRecording(r);
            disk.rows().back().LastSector = 0xFFFFFFFF;
            disk.finish();
        }
        QCOMPARE(int(written.blocks.size()), 3);
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        m.NVRlstvwRecClick(m.DisklstvwRec);
        QCOMPARE(m.tbPicSel->maximum(), 3 * 250 - 1);
        m.View.SelChannel = 1;
        const ExportLaunchProbe probe(m);
        QVERIFY(probe.request && probe.request->WideEntry);
        QCOMPARE(probe.request->WideEntry->LastSector, 0xFFFFFFFFu);
        TExport dialog(m.exportDialogHost(), *probe.request);
        QCOMPARE(dialog.tbStart->maximum(), m.tbPicSel->maximum());
        QCOMPARE(dialog.tbEnd->maximum(), m.tbPicSel->maximum());
        QCOMPARE(dialog.tbEnd->value(), m.tbPicSel->maximum());
        // The cameras take turns, four pictures a block: camera 1 took the last block's first.
        QCOMPARE(dialog.range().EndAddress, written.blocks[2].pictures[0].sector);
        m.View.SelChannel = 0;
    }

    // Cancel only asks the worker to stop: Save, Exit, the close image and
    // the searches stay disabled until the end handler has run.
    void exitStaysDisabledAfterCancelUntilTheEnd() {
        shell::StartForms forms = media_.start(QString());
        TMarlet& m = *forms.marlet;
        WorkerLog log;
        m.Export.WorkerFactory = fakeWorkers(log);
        m.Export.AviDir = media_.newFolder(QStringLiteral("out"));
        m.Export.OutputNames[exporting::ExportKind::Avi] = QStringLiteral("clip");
        ui::MessageBoxScript boxes;
        TExport dialog(m.exportDialogHost(), entryRequest(0, 0, 100));
        dialog.show();
        dialog.btnSaveClick(dialog.btnSave);
        QCOMPARE(int(log.jobs.size()), 1);
        QCOMPARE(dialog.btnSave->text(), QStringLiteral("Cancel"));
        QVERIFY(!dialog.btnExit->isEnabled() && !dialog.edtPath->isEnabled());
        dialog.btnSaveClick(dialog.btnSave);
        QCOMPARE(log.cancels, 1);
        QCOMPARE(dialog.btnSave->text(), QStringLiteral("Save"));
        QVERIFY(dialog.edtPath->isEnabled());
        QVERIFY(!dialog.btnSave->isEnabled() && !dialog.btnExit->isEnabled() && !dialog.ImgClose->isEnabled() &&
                !dialog.btnStart->isEnabled());
        dialog.btnExitClick(dialog.btnExit);
        QVERIFY(dialog.isVisible());
        static_cast<FakeWorker*>(log.current.data())->finish(exporting::kExportCancelled);
        QTRY_VERIFY(!dialog.isVisible());
        QVERIFY(dialog.btnExit->isEnabled() && dialog.btnSave->isEnabled());
        QCOMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Exporting process aborted !"));
        m.Export.WorkerFactory = {};
    }

    // Save hands the job to the real worker, whose end closes the dialog with its message.
    void saveExportsTheRecordingThroughTheWorker() {
        shell::StartForms forms = media_.start(defaultDisk());
        TMarlet& m = *forms.marlet;
        m.NVRlstvwRecClick(m.DisklstvwRec);
        m.Export.AviDir = media_.newFolder(QStringLiteral("worker-out"));
        m.Export.OutputNames[exporting::ExportKind::Avi] = QStringLiteral("clip");
        exporting::TExportRequest request;
        request.Disk = m.Source.CurDisk;
        request.VideoStandard = m.Position.VideoStandard;
        request.Entry = TEntryRow::read(m.Source.diskRow(m.Source.EntryTable, TEntryRow::kBytes));
        ui::MessageBoxScript boxes;
        TExport dialog(m.exportDialogHost(), request);
        dialog.show();
        QVERIFY(dialog.btnSave->isEnabled());
        dialog.btnSaveClick(dialog.btnSave);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 30000);
        QCOMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Exporting process is complete."));
        QVERIFY(QFileInfo(m.Export.AviDir + QStringLiteral("/clip.avi")).size() > 0);
    }

    // While the dialog is open the automation object changes nothing on
    // show: Play and Stop are refused as the searches are, and the form
    // neither plays nor stops behind the dialog, nor comes up over it; once
    // the dialog is gone they work again.
    void automationChangesNothingOnShowWhileTheDialogIsOpen() {
        shell::StartForms forms = media_.start(defaultDisk());
        TMarlet& m = *forms.marlet;
        shell::MarletAutomationViewer viewer(m);
        automation::AutomationModule module(automation::parseSwitches({}), [] {});
        automation::TQRT_AIImpl object(module, viewer);
        QVERIFY(!viewer.exportInProgress());
        QVERIFY(viewer.playEnabled());
        const auto duringTheDialog = [&](const std::function<void()>& call) {
            TExport dialog(m.exportDialogHost(), entryRequest(0, 0, 100));
            dialog.show();
            QVERIFY(viewer.exportInProgress());
            call();
            QCOMPARE(object.errorInfo(), QStringLiteral("Export in progress"));
            QVERIFY(dialog.isVisible());
        };
        duringTheDialog([&] { object.SetBtnPlay(1); });
        QVERIFY(!viewer.playing());
        duringTheDialog([&] { object.SetFormStyle(1); });
        QVERIFY(!m.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!viewer.exportInProgress());
        object.SetBtnPlay(1);
        QVERIFY(object.errorInfo().isEmpty());
        QVERIFY(viewer.playing());
        duringTheDialog([&] { object.SetBtnStop(1); });
        QVERIFY(viewer.playing());
        object.SetBtnStop(1);
        QVERIFY(!viewer.playing());
    }

    void theEndHandlerByResultAndBatch_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("batch");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("batchAfter");
        QTest::newRow("declined, single") << -1 << 0 << false << QString() << 0;
        QTest::newRow("declined, batch") << -1 << 1 << false << QString() << 1;
        QTest::newRow("complete, single") << 11 << 0 << true << QStringLiteral("Exporting process is complete.") << 0;
        QTest::newRow("complete, batch") << 11 << 1 << true << QString() << 1;
        QTest::newRow("failed, single") << 5 << 0 << true << QStringLiteral("Data reads error !") << 0;
        QTest::newRow("failed, batch") << 12 << 1 << true << QString() << 1;
        QTest::newRow("aborted, single") << 13 << 0 << true << QStringLiteral("Exporting process aborted !") << 0;
        QTest::newRow("aborted, batch") << 13 << 1 << true << QStringLiteral("Exporting process aborted !") << 0;
        QTest::newRow("free space, single") << 16 << 0 << false << QString() << 0;
    }

    void theEndHandlerByResultAndBatch() {
        QFETCH(int, result);
        QFETCH(int, batch);
        QFETCH(bool, closes);
        QFETCH(QString, message);
        QFETCH(int, batchAfter);
        shell::StartForms forms = media_.start(QString());
        TMarlet& m = *forms.marlet;
        WorkerLog log;
        m.Export.WorkerFactory = fakeWorkers(log, result);
        m.Export.AviDir = media_.newFolder(QStringLiteral("out"));
        m.Export.OutputNames[exporting::ExportKind::Avi] = QStringLiteral("clip");
        m.Export.BatchExport = batch;
        ui::MessageBoxScript boxes;
        TExport dialog(m.exportDialogHost(), entryRequest(0, 0, 100));
        dialog.show();
        if (batch == 0) dialog.btnSaveClick(dialog.btnSave);
        QCOMPARE(int(log.jobs.size()), 1);
        QTRY_VERIFY(!dialog.exporting());
        QCOMPARE(!dialog.isVisible(), closes);
        QCOMPARE(int(boxes.shown().size()), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) QCOMPARE(boxes.shown()[0].text, message);
        QCOMPARE(m.Export.BatchExport, batchAfter);
        QCOMPARE(dialog.btnSave->text(), QStringLiteral("Save"));
        QVERIFY(dialog.btnExit->isEnabled());
        m.Export.WorkerFactory = {};
        m.Export.BatchExport = 0;
    }

    // A prefix that is not one name starts nothing and removes nothing; Save
    // keeps the prefix in the form before the worker starts.
    void aPrefixMustBeOneNameBeforeAnythingStarts() {
        shell::StartForms forms = media_.start(QString());
        TMarlet& m = *forms.marlet;
        WorkerLog log;
        m.Export.WorkerFactory = fakeWorkers(log);
        const QString folder = media_.newFolder(QStringLiteral("prefixes"));
        media_.newFolder(QStringLiteral("prefixes/inside"));
        writeFile(folder + QStringLiteral("/000000.jpg"), "picture");
        m.Export.AviDir = folder;
        TExport dialog(m.exportDialogHost(), entryRequest(0, 0, 100));
        for (const QString& prefix : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                                      QStringLiteral("/x"), QStringLiteral("a") + QChar(0), QString(300, QLatin1Char('p'))}) {
            ui::MessageBoxScript boxes;
            dialog.outputButton(exporting::ExportKind::Jpg)->setChecked(true);
            dialog.edtPrefix->setText(prefix);
            dialog.btnSaveClick(dialog.btnSave);
            QCOMPARE(int(log.jobs.size()), 0);
            QCOMPARE(int(boxes.shown().size()), 1);
            QCOMPARE(boxes.shown()[0].text, QStringLiteral("Path does not exist !"));
        }
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
        dialog.edtPrefix->setText(QStringLiteral("pictures"));
        dialog.btnSaveClick(dialog.btnSave);
        QCOMPARE(int(log.jobs.size()), 1);
        QCOMPARE(m.Export.OutputNames[exporting::ExportKind::Jpg], QStringLiteral("pictures"));
        QCOMPARE(log.jobs[0].kind, exporting::ExportKind::Jpg);
        QCOMPARE(QString::fromStdString(log.jobs[0].path), folder);
        static_cast<FakeWorker*>(log.current.data())->finish(exporting::kExportDeclined);
        QTRY_VERIFY(!dialog.exporting());
        m.Export.WorkerFactory = {};
    }

    // --- Previews --------------------------------------------------------------------------

    // A one-block entry opens with the start at 0 (set to 1 while the end still
    // stood at 0) and the end at 298, both previews drawn with their times;
    // a start moved past the end snaps back to it.
    void aOneBlockEntryOpensAtItsEndsAndKeepsThemInOrder() {
        std::vector<WrittenRecording> written;
        shell::StartForms forms = media_.start(defaultDisk(&written));
        TMarlet& m = *forms.marlet;
        chooseDiskType(m, 0);
        shell::selectRow(m.DisklstvwRec, 0);
        m.NVRlstvwRecClick(m.DisklstvwRec);
        const ExportLaunchProbe probe(m);
        TExport dialog(m.exportDialogHost(), *probe.request);
        QCOMPARE(dialog.tbStart->value(), 0);
        QCOMPARE(dialog.tbEnd->value(), 299);
        QVERIFY(pictureDrawn(dialog.startPicture));
        QVERIFY(pictureDrawn(dialog.endPicture));
        QCOMPARE(dialog.range().StartAddress, written[0].blocks[0].pictures[0].sector);
        QCOMPARE(dialog.lblStart->text(), QStringLiteral("07/03/2006  09:05:03"));
        QCOMPARE(dialog.range().EndAddress, written[0].blocks[0].pictures[9].sector);
        dialog.tbEnd->setValue(100);
        dialog.tbStart->setValue(200);
        QCOMPARE(dialog.tbStart->value(), 100);
        dialog.tbEnd->setValue(50);
        QCOMPARE(dialog.tbEnd->value(), 100);
    }

    // An MPEG-4 recording shows its ends' times in the search boxes only; a
    // typed time moves the end to its group, and a time one second after the
    // recording puts the end back where the dialog opened it.
    void anMpeg4RecordingIsSearchedByTime() {
        // Six groups a second apart from 11:30:05, two to a block.
        const WrittenRecording written = mpeg4Disk(QStringLiteral("mpeg4.img"), {.start = {2009, 14, 6, 30, 11, 0, 5},
                                                                                 .groups = 6,
                                                                                 .framesPerGroup = 5,
                                                                                 .framesPerSecond = 5,
                                                                                 .audio = true,
                                                                                 .quantizer = 10,
                                                                                 .groupsPerBlock = 2});
        shell::StartForms forms = media_.start(media_.path(QStringLiteral("mpeg4.img")));
        TMarlet& m = *forms.marlet;
        m.NVRlstvwRecClick(m.DisklstvwRec);
        const ExportLaunchProbe probe(m);
        TExport dialog(m.exportDialogHost(), *probe.request);
        QVERIFY(!dialog.lblStart2->isHidden() && !dialog.btnEnd->isHidden());
        QVERIFY(dialog.lblStart->text().isEmpty() && dialog.lblEnd->text().isEmpty());
        QCOMPARE(dialog.lblStart2->text(), QStringLiteral("14/06/2009  11:30:05"));
        QVERIFY(pictureDrawn(dialog.startPicture));
        const int opening = dialog.tbEnd->value();
        QCOMPARE(opening, dialog.tbEnd->maximum());

        dialog.lblEnd2->setText(QStringLiteral("14/06/2009  11:30:08"));
        dialog.ExportEndSearch(dialog.btnEnd);
        // The probe that found it looked at the block's second group; the
        // position it stopped at previews the block, at or next to that group.
        QCOMPARE(dialog.range().EndBlock, 1);
        QVERIFY(dialog.range().EndAddress == written.blocks[1].pictures[0].sector ||
                dialog.range().EndAddress == written.blocks[1].pictures[1].sector);
        QCOMPARE(dialog.lblEnd2->text(), QStringLiteral("14/06/2009  11:30:08"));

        ui::MessageBoxScript boxes;
        dialog.lblEnd2->setText(QStringLiteral("14/06/2009  11:30:11"));
        dialog.ExportEndSearch(dialog.btnEnd);
        QCOMPARE(dialog.tbEnd->value(), opening);
        dialog.lblEnd2->setText(QStringLiteral("14/06/2009 11:30:08"));
        dialog.ExportEndSearch(dialog.btnEnd);
        QCOMPARE(int(boxes.shown().size()), 2);
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("No match found !"));
        QCOMPARE(boxes.shown()[1].text, QStringLiteral("Format incorrect."));
    }

    // A time typed in the recording's last block: the end stands on the group
    // the search shows, never on another group of a position the bar had to
    // be moved to. Where the bar reaches the last block's later positions,
    // that is the typed group itself.
    void theEndSearchKeepsTheGroupItShows() {
        // Twelve groups a second apart from 11:30:05, four to a block.
        const WrittenRecording written =
            mpeg4Disk(QStringLiteral("mpeg4-last.img"), {.start = {2009, 14, 6, 30, 11, 0, 5},
                                                         .groups = 12,
                                                         .framesPerGroup = 5,
                                                         .framesPerSecond = 5,
                                                         .audio = false,
                                                         .quantizer = 10,
                                                         .groupsPerBlock = 4});
        QCOMPARE(int(written.blocks.size()), 3);
        shell::StartForms forms = media_.start(media_.path(QStringLiteral("mpeg4-last.img")));
        TMarlet& m = *forms.marlet;
        m.NVRlstvwRecClick(m.DisklstvwRec);
        const ExportLaunchProbe probe(m);
        TExport dialog(m.exportDialogHost(), *probe.request);
        dialog.lblEnd2->setText(QStringLiteral("14/06/2009  11:30:16"));
        dialog.ExportEndSearch(dialog.btnEnd);
        const auto shownGroup = [&]() -> std::optional<mediawriter::WrittenPicture> {
            for (const mediawriter::WrittenBlock& block : written.blocks) {
                for (const mediawriter::WrittenPicture& group : block.pictures) {
                    if (group.sector == dialog.range().EndAddress) return group;
                }
            }
            return std::nullopt;
        }();
        QVERIFY(shownGroup);
        const TRecTime& t = shownGroup->time;
        QCOMPARE(dialog.lblEnd2->text(), QStringLiteral("%1/%2/%3  %4:%5:%6")
                                             .arg(t.Day, 2, 10, QLatin1Char('0'))
                                             .arg(t.Month, 2, 10, QLatin1Char('0'))
                                             .arg(t.Year)
                                             .arg(t.Hour, 2, 10, QLatin1Char('0'))
                                             .arg(t.Minute, 2, 10, QLatin1Char('0'))
                                             .arg(t.Second, 2, 10, QLatin1Char('0')));
        if (dialog.tbEnd->maximum() >= 2 * 300 + 299) {
            QCOMPARE(dialog.range().EndAddress, written.blocks[2].pictures[3].sector);
        }
    }

    // Recorder times are compared free of any time zone: on the night the
    // clocks go forward, a time of the hour they skip is found as any other.
    void theSearchFindsATimeOfTheHourTheClocksSkip() {
        const MachineZone berlin("Europe/Berlin");
        // Six groups a second apart from 01:59:58 on 26 March 2006, two to a block.
        const WrittenRecording written =
            mpeg4Disk(QStringLiteral("mpeg4-spring.img"), {.start = {2006, 26, 3, 59, 1, 0, 58},
                                                           .groups = 6,
                                                           .framesPerGroup = 5,
                                                           .framesPerSecond = 5,
                                                           .audio = false,
                                                           .quantizer = 10,
                                                           .groupsPerBlock = 2});
        {
            shell::StartForms forms = media_.start(media_.path(QStringLiteral("mpeg4-spring.img")));
            TMarlet& m = *forms.marlet;
            m.NVRlstvwRecClick(m.DisklstvwRec);
            const ExportLaunchProbe probe(m);
            TExport dialog(m.exportDialogHost(), *probe.request);
            ui::MessageBoxScript boxes;
            dialog.lblEnd2->setText(QStringLiteral("26/03/2006  02:00:01"));
            dialog.ExportEndSearch(dialog.btnEnd);
            QVERIFY(boxes.shown().empty());
            QCOMPARE(dialog.range().EndAddress, written.blocks[1].pictures[1].sector);
            QCOMPARE(dialog.lblEnd2->text(), QStringLiteral("26/03/2006  02:00:01"));
        }
    }

    // A recording file of the NVR kind has no previews to set the range: the
    // job covers the whole file, every item of its last block too.
    void anNvrFileIsExportedWhole() {
        const QString folder = media_.newFolder(QStringLiteral("nvr-export"));
        Recording r;
        r.pictures = 9;
        r.width = 360;
        r.height = 288;
        r.channelMask = 0x0F;
        r.picturesPerBlock = 3;
        const WrittenRecording written =
            mediawriter::writeVodFile((folder + QStringLiteral("/n.VOD")).toStdString(), r, {.nvr = true});
        QCOMPARE(int(written.blocks.size()), 3);
        shell::StartForms forms = media_.start(QString(), folder);
        TMarlet& m = *forms.marlet;
        shell::selectRow(m.lstvwRec, 0);
        m.lstvwRecFileClick(m.lstvwRec);
        const ExportLaunchProbe probe(m);
        QVERIFY(probe.request && probe.request->FileEntry && probe.request->FileEntry->NvrFlag == 1);
        TExport dialog(m.exportDialogHost(), *probe.request);
        const exporting::ExportRange range = dialog.exportJob().range;
        QCOMPARE(range.StartBlock, 0);
        QCOMPARE(range.StartPicture, 0);
        QCOMPARE(range.EndBlock, 2);
        QCOMPARE(range.EndPicture, int32_t(records::kMaxWideBlockItems) - 1);
    }

    // The start searches forward and the end backward for a picture of the
    // chosen camera; a block's last picture that cannot be read moves the bar
    // up to the next block (599 to 600); a camera the recording lacks ends.
    void theMultiplexerSearchesBothWays() {
        const QString image = media_.path(QStringLiteral("mux.img"));
        WrittenRecording written;
        {
            mediawriter::DefaultDiskWriter disk(image.toStdString());
            Recording r = recordingAt(RecordingType::Manual, {2007, 1, 2, 3, 4, 0, 5}, 30, 6);
            r.muxType = 2;
            r.width = 720;
            r.height = 288;
            written = disk.area1().addRecording(r);
            disk.finish();
        }
        // Picture k shows camera k mod 9 + 1; six pictures a block.
        const auto pictureAt = [&](int k) { return written.blocks[size_t(k / 6)].pictures[size_t(k % 6)].sector; };
        {
            QFile disk(image);
            QVERIFY(disk.open(QIODevice::ReadWrite));
            QVERIFY(disk.seek(qint64(pictureAt(11)) * 512));  // block 1's last picture
            disk.write(QByteArray(512, '\0'));
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        m.NVRlstvwRecClick(m.DisklstvwRec);
        m.View.MuxType = 2;
        m.View.SelChannel = 3;
        const ExportLaunchProbe probe(m);
        TExport dialog(m.exportDialogHost(), *probe.request);
        QCOMPARE(dialog.range().StartAddress, pictureAt(2));
        QCOMPARE(dialog.tbEnd->value(), 1499);
        QCOMPARE(dialog.range().EndAddress, pictureAt(29));  // the last block's last picture
        dialog.tbEnd->setValue(1199);
        QCOMPARE(dialog.range().EndAddress, pictureAt(20));  // back from picture 23
        dialog.tbStart->setValue(1);
        QCOMPARE(dialog.range().StartAddress, pictureAt(2));
        dialog.tbStart->setValue(599);
        QCOMPARE(dialog.tbStart->value(), 600);
        QCOMPARE(dialog.range().StartAddress, pictureAt(20));
        m.View.SelChannel = 12;
        const QString before = dialog.lblStart->text();
        dialog.tbStart->setValue(0);
        QCOMPARE(dialog.lblStart->text(), before);
        m.View.MuxType = 0;
        m.View.SelChannel = 0;
    }
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    ExportDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ExportDialogTest.moc"
