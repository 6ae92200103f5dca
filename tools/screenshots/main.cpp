// Saves the screens of the main window as named PNG files: the program's own
// forms on whatever drives QUILLON_DRIVES names (or, for a screen that names
// one, a disk image of the sample folder above the recording files), at the
// sizes and in the states the window rules give. scripts/screenshots runs it
// on the sample disk, offscreen.
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

#include "shell/QuillonApplication.h"
#include "shell/SaveFileDialog.h"
#include "shell/export/TExport.h"
#include "shell/PicturePosition.h"
#include "shell/StartForms.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "export/TSaveThd.h"
#include "shell/source/ListRows.h"
#include "storage/records/IndexRecords.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "tools/mkdisk/SampleMedia.h"

namespace {

struct Screen {
    const char* name;
    std::function<void(TMarlet&)> arrange;
    // For screens of more than the main window: arranges the forms and
    // names the window to save.
    std::function<QWidget*(shell::StartForms&)> window = nullptr;
    // Taken before the event loop runs again, so no tick of the play timer
    // comes between the arrangement and the picture.
    bool beforeNextTick = false;
    // The first drive, a disk image of the sample folder; none: the sample disk.
    const char* drive = nullptr;
};

// The disk list's row of the sample recording that starts at that time,
// chosen as a click chooses it; false when the list has none.
bool chooseRecordingStartingAt(TMarlet& m, const TRecTime& start) {
    const int32_t* rows = m.Source.DiskIndexLists[0].get();
    for (int32_t i = 0; rows && i < m.Source.DiskIndexCounts[0]; ++i) {
        const size_t at = size_t(rows[i]) * TEntryRow::kBytes;
        if (rows[i] < 0 || at + TEntryRow::kBytes > m.Source.EntryTable.size()) continue;
        const auto row = TEntryRow::read(std::span<const uint8_t>(m.Source.EntryTable).subspan(at));
        const TRecTime& t = row->StartTime;
        if (t.Day != start.Day || t.Hour != start.Hour || t.Minute != start.Minute) continue;
        shell::selectRow(m.DisklstvwRec, i);
        m.NVRlstvwRecClick(m.DisklstvwRec);
        return true;
    }
    return false;
}

// Second 8 of the sample journey: both indicators on, the car moving.
constexpr uint32_t kJourneyPicture = 40;

// The sample journey chosen in its list with the GPS output on (no port),
// and the bar dragged onto the journey picture: the fetch of its last step
// draws the picture, its time and its position.
void showJourneyPicture(TMarlet& m) {
    m.Telemetry.GpsState = 1;
    m.View.OsdOn = 1;
    if (!chooseRecordingStartingAt(m, mkdisk::sampleJourney().start)) return;
    const auto& header = m.Fetch.readState().BlockHeader;
    const uint32_t item = kJourneyPicture + (shell::hasAudioPart(header) ? 1 : 0);
    for (uint32_t position = 1; position < shell::kDefaultBlocks.positionsPerBlock; ++position) {
        if (shell::placePicture(position, shell::kDefaultBlocks, header, 0).item != item) continue;
        m.tbPicSel->setValue(int(position) - 1);
        m.tbPicSel->setValue(int(position));
        return;
    }
}

// The sample's multiplexed recording chosen in its list, taken apart by
// the nine-camera multiplexer it was made with: the split view filled.
void showMultiplexedSplit(TMarlet& m) {
    if (chooseRecordingStartingAt(m, mkdisk::sampleMultiplexed().start)) m.runMuxHandler("Zumra8835Click", nullptr);
}

// The first row of the list that the predicate accepts, chosen as a click chooses it.
void chooseRow(TMarlet& m, QTreeView* list, const std::function<bool(TMarlet&)>& wanted,
               const std::function<void(TMarlet&)>& click) {
    for (int row = 0; row < shell::rowCountOf(list); ++row) {
        shell::selectRow(list, row);
        click(m);
        if (wanted(m)) return;
    }
}

// The recording file of the wide kind in File Mode, a few pictures on so
// that its cameras have filled their cells.
void showNvrFile(TMarlet& m) {
    m.FileMode->setChecked(true);
    QCoreApplication::processEvents();
    chooseRow(
        m, m.lstvwRec,
        [](TMarlet& form) {
            const TVodFileRow* file = form.Source.selectedFile();
            return file && file->NvrFlag == 1;
        },
        [](TMarlet& form) { form.lstvwRecFileClick(form.lstvwRec); });
    for (const int position : {20, 40, 60, 80}) m.tbPicSel->setValue(position);
}

// The sample disk's MPEG-4 recording, a second and a half in.
void showMpeg4Recording(TMarlet& m) {
    chooseRow(
        m, m.DisklstvwRec,
        [](TMarlet& form) { return form.Position.Recording.RecordFormat == records::kMpeg4RecordFormat; },
        [](TMarlet& form) { form.NVRlstvwRecClick(form.DisklstvwRec); });
    m.tbPicSel->setValue(70);
    m.Mpeg4.setMpeg4WantedFrame(12);
    m.requestRedraw();
}

// The export worker alone, no dialog: the first recording of the disk list
// as an AVI in a scratch folder, answering Yes to any question.
class ScreenshotHost final : public exporting::ExportHost {
public:
    bool askOverwrite(int) override { return true; }
    void informFreeSpaceExhausted() override {}
};

exporting::ExportJob firstRecordingAsAvi(TMarlet& m, const QString& folder) {
    exporting::ExportJob job;
    const int32_t* rows = m.Source.DiskIndexLists[0].get();
    if (!rows || m.Source.DiskIndexCounts[0] == 0) return job;
    const size_t at = size_t(rows[0]) * TEntryRow::kBytes;
    if (rows[0] < 0 || at + TEntryRow::kBytes > m.Source.EntryTable.size()) return job;
    const TEntryRow row = *TEntryRow::read(std::span<const uint8_t>(m.Source.EntryTable).subspan(at));
    job.request.Entry = row;
    job.request.Disk = m.Source.CurDisk;
    job.range.EndBlock = int32_t((row.LastSector - row.FirstSector) >> 12);
    job.range.StartAddress = row.FirstSector;
    job.range.EndAddress = row.LastSector;
    job.OsdOn = 1;
    job.overlay = m.snapshotOverlayState();
    job.path = folder.toStdString();
    job.prefix = "first";
    return job;
}

// The first recording of the 5802 disk's list, camera 1, as an AVI in a
// scratch folder: the whole recording, as the export dialog opens on it with
// its start at position 0 and the recording's first stream header kept.
exporting::ExportJob first5802RecordingAsAvi(TMarlet& m, const QString& folder) {
    exporting::ExportJob job;
    const int32_t* rows = m.Source.DiskIndexLists[0].get();
    if (!rows || m.Source.DiskIndexCounts[0] == 0) return job;
    const size_t at = size_t(rows[0]) * TEntryRow5802::kBytes;
    if (rows[0] < 0 || at + TEntryRow5802::kBytes > m.Source.EntryTable5802.size()) return job;
    const TEntryRow5802 row = *TEntryRow5802::read(std::span<const uint8_t>(m.Source.EntryTable5802).subspan(at));
    job.request.Entry5802 = row;
    job.request.Disk = m.Source.CurDisk;
    job.family = &storage::kDisk5802Family;
    job.SelChannel = 1;
    job.range.EndPosition = int32_t(row.LastPosition - row.FirstPosition);
    std::array<uint8_t, 512> header{};
    uint32_t noted = 0;
    NoxTool.ReadSectorAt(header.data(), m.Source.CurDisk, row.FirstSector, noted);
    std::copy_n(header.begin(), job.range.StartStreamHeader.size(), job.range.StartStreamHeader.begin());
    job.path = folder.toStdString();
    job.prefix = "first";
    return job;
}

// Frame 1 of the job's AVI as ffmpeg decodes it, in a window of its own.
QWidget* exportedFrame(shell::StartForms& forms,
                       const std::function<exporting::ExportJob(TMarlet&, const QString&)>& jobOf) {
    static QTemporaryDir scratch;
    ScreenshotHost host;
    exporting::TSaveThd worker;
    QEventLoop loop;
    QObject::connect(&worker, &exporting::TSaveThd::finished, &loop, &QEventLoop::quit);
    worker.start(jobOf(*forms.marlet, scratch.path()), host);
    loop.exec();
    const QString png = scratch.filePath(QStringLiteral("frame1.png"));
    QFile::remove(png);
    QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                                 QStringLiteral("-i"), scratch.filePath(QStringLiteral("first.avi")),
                                                 QStringLiteral("-frames:v"), QStringLiteral("1"), png});
    // A window of the main form's, so that it goes with the form.
    auto* shown = new QLabel(forms.marlet.get(), Qt::Window);
    shown->setWindowTitle(QStringLiteral("first.avi, frame 1"));
    const QPixmap frame(png);
    shown->setPixmap(frame);
    shown->resize(frame.size());
    shown->show();
    QCoreApplication::processEvents();
    return shown;
}

// The export dialog for the row on show, made as the export button makes
// it; the main form owns it and destroys it with itself.
QWidget* exportDialogOf(TMarlet& m) {
    exporting::TExportRequest request;
    request.Disk = m.Source.CurDisk;
    request.VideoStandard = m.Position.VideoStandard;
    request.Entry = TEntryRow::read(m.Source.diskRow(m.Source.EntryTable, TEntryRow::kBytes));
    auto* dialog = new TExport(m.exportDialogHost(), request);
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
}

// The snapshot of the picture on show, saved as the snapshot button saves
// it, then opened as a picture file and shown in a window of its own size.
QWidget* savedSnapshotOf(TMarlet& m) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("snapshot.jpg"));
    QFile::remove(path);
    const shell::SaveFileChooser previous =
        shell::setSaveFileChooser([path](const shell::SaveFileRequest&) { return path; });
    // Halfway into the recording, where the picture's moving light bar has
    // left the corner that the time stamp is drawn in.
    m.tbPicSel->setValue(m.tbPicSel->maximum() / 2);
    m.View.OsdOn = 1;
    m.btnShotMouseUp(m.btnShot);
    shell::setSaveFileChooser(previous);
    auto* window = new QLabel(&m, Qt::Window);
    const QPixmap picture(path, "JPEG");
    window->setPixmap(picture);
    window->setWindowTitle(path);
    window->setFixedSize(picture.size());
    window->show();
    QCoreApplication::processEvents();
    return window;
}

const Screen kScreens[] = {
    {.name = "main-823-start", .arrange = [](TMarlet&) {}},
    // Maximized and back: the size the window had before.
    {.name = "main-823-restored",
     .arrange =
         [](TMarlet& m) {
             m.MaximizeClick(nullptr);
             m.MaximizeClick(nullptr);
         }},
    {.name = "main-678-minimum", .arrange = [](TMarlet& m) { m.resize(1, 1); }},
    {.name = "main-500-panel-shrunk", .arrange = [](TMarlet& m) { m.closeListClick(nullptr); }},
    {.name = "main-800-panel-restored",
     .arrange =
         [](TMarlet& m) {
             m.closeListClick(nullptr);
             m.closeListClick(nullptr);
         }},
    {.name = "file-mode", .arrange = [](TMarlet& m) { m.FileMode->setChecked(true); }},
    {.name = "gps-main-window", .arrange = showJourneyPicture},
    {.name = "vehicle-status",
     .arrange = showJourneyPicture,
     .window = [](shell::StartForms& forms) -> QWidget* { return forms.vehicleStatus.get(); }},
    // The first recording of the disk, chosen in its list: its picture with the time over it.
    {.name = "main-window-picture", .arrange = [](TMarlet& m) { m.NVRlstvwRecClick(m.DisklstvwRec); }},
    // The first recording playing forward at 2x, moved on by the list's Right key.
    {.name = "main-window-playing",
     .arrange =
         [](TMarlet& m) {
             m.btnPlayMouseUp(m.btnPlay);
             m.btnFastMouseDown(m.btnFast);
             m.btnFastMouseUp(m.btnFast);
             for (int press = 0; press < 4; ++press) m.lstvwRecKeyDown(m.DisklstvwRec, Qt::Key_Right);
         },
     .beforeNextTick = true},
    {.name = "mux-split", .arrange = showMultiplexedSplit},
    // A 5802 disk's first recording: its sixteen cameras with their titles.
    {.name = "split-5802", .arrange = [](TMarlet&) {}, .drive = "disk5802.img"},
    // The sample folder's NVR recording file: its cameras in the eight-channel split.
    {.name = "split-wide", .arrange = showNvrFile},
    {.name = "mpeg4-view", .arrange = showMpeg4Recording},
    // The time search at a moment one second into the third recording of the list: its row selected and the
    // picture of that moment shown.
    {.name = "time-search",
     .arrange =
         [](TMarlet& m) {
             m.dtpDate->setDate(QDate(2006, 3, 7));
             m.dtpTime->setTime(QTime(10, 1, 16));
             m.go_picClick(m.go_pic);
         }},
    {.name = "export-avi-frame",
     .arrange = [](TMarlet&) {},
     .window = [](shell::StartForms& forms) { return exportedFrame(forms, firstRecordingAsAvi); }},
    // Frame 1 of the 5802 disk's first recording exported as an AVI, camera 1,
    // with the picture's date and time stamped into its corner.
    {.name = "export-5802-frame",
     .arrange = [](TMarlet&) {},
     .window = [](shell::StartForms& forms) { return exportedFrame(forms, first5802RecordingAsAvi); },
     .drive = "disk5802.img"},
    // The export dialog on the sample disk's first recording: its start and end previews.
    {.name = "export-dialog",
     .arrange = [](TMarlet& m) { m.NVRlstvwRecClick(m.DisklstvwRec); },
     .window = [](shell::StartForms& forms) { return exportDialogOf(*forms.marlet); }},
    // The snapshot of a picture of that recording, decoded from the saved file.
    {.name = "snapshot",
     .arrange = [](TMarlet& m) { m.NVRlstvwRecClick(m.DisklstvwRec); },
     .window = [](shell::StartForms& forms) { return savedSnapshotOf(*forms.marlet); }},
};

// The settings each screen starts from: File Mode on the given folder, the
// window normal.
bool writeSettings(const QString& path, const QString& vodFolder) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write("[Settings]\nFile_Dir=" + QFile::encodeName(vodFolder) + "\n[State]\nWindow_State=1\n");
    return true;
}

// The drives a screen starts on: the sample disk the tool was started with,
// or a disk image of the sample folder, the folder above the recording files.
struct SampleDrives {
    QByteArray sampleDisk;
    QString folder;

    QByteArray of(const Screen& screen) const {
        return screen.drive ? QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(screen.drive)) : sampleDisk;
    }
};

bool saveScreen(const Screen& screen, const QString& settingsPath, const QString& outFolder,
                const SampleDrives& drives) {
    qputenv("QUILLON_DRIVES", drives.of(screen));
    shell::StartForms forms = shell::createStartForms(shell::SettingsLocation{settingsPath, settingsPath});
    forms.marlet->show();
    QCoreApplication::processEvents();
    screen.arrange(*forms.marlet);
    if (!screen.beforeNextTick) QCoreApplication::processEvents();
    QWidget* window = screen.window ? screen.window(forms) : forms.marlet.get();
    const QString path = outFolder + QLatin1Char('/') + QLatin1String(screen.name) + QStringLiteral(".png");
    if (!window->grab().save(path)) return false;
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: quillon-screenshots <output folder> <folder of recording files>\n");
        return 2;
    }
    const QString outFolder = arguments[1];
    QTemporaryDir scratch;
    const QString settingsPath = scratch.filePath(QStringLiteral("Quillon.ini"));
    if (!QDir().mkpath(outFolder) || !scratch.isValid()) {
        std::fprintf(stderr, "quillon-screenshots: cannot write to %s\n", qPrintable(outFolder));
        return 1;
    }
    const SampleDrives drives{qgetenv("QUILLON_DRIVES"), QFileInfo(arguments[2]).absolutePath()};
    for (const Screen& screen : kScreens) {
        if (!writeSettings(settingsPath, arguments[2]) || !saveScreen(screen, settingsPath, outFolder, drives)) {
            std::fprintf(stderr, "quillon-screenshots: screen %s could not be saved\n", screen.name);
            return 1;
        }
    }
    return 0;
}
