// An export runs on its worker thread while the main form shows and plays
// another recording of the same disk: what it writes is byte for byte what
// it writes alone, as the worker reads through its own disk access object,
// headers and decoder state. The worker's reads wait for the form's first
// move, so that the two overlap on a machine of any speed.
#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <filesystem>

#include "export/TSaveThd.h"
#include "shell/StartForms.h"
#include "shell/common/SkinImage.h"
#include "shell/source/ListRows.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/export/WorkerTestSupport.h"
#include "tests/shell/FormOnMedia.h"
#include "tools/mediawriter/DefaultDiskWriter.h"

namespace {

using exporting::ExportKind;

struct TwoRecordings {
    TEntryRow exported{};
    mediawriter::WrittenRecording exportedWritten;
    TRecTime shownStart{};
};

TwoRecordings writeTwoRecordings(const std::string& image) {
    mediawriter::DefaultDiskWriter disk(image);
    mediawriter::Recording exported;
    exported.start = {2006, 7, 3, 5, 9, 0, 3};
    exported.pictures = 40;
    exported.picturesPerBlock = 10;
    exported.audio = true;
    mediawriter::Recording shown = exported;
    shown.start.Hour = 11;
    shown.pictures = 150;
    shown.width = 720;
    shown.height = 576;
    shown.recordFormat = 1;
    TwoRecordings out;
    out.exportedWritten = disk.area1().addRecording(exported);
    out.exported = disk.area1().rows().back();
    disk.area1().addRecording(shown);
    out.shownStart = shown.start;
    disk.finish();
    return out;
}

// Selects the recording that starts at the time in the disk list and plays it.
bool playRecordingAt(TMarlet& m, const TRecTime& start) {
    const int32_t* rows = m.Source.DiskIndexLists[0].get();
    for (int32_t i = 0; rows && i < m.Source.DiskIndexCounts[0]; ++i) {
        const size_t at = size_t(rows[i]) * TEntryRow::kBytes;
        if (rows[i] < 0 || at + TEntryRow::kBytes > m.Source.EntryTable.size()) continue;
        const auto row = TEntryRow::read(std::span<const uint8_t>(m.Source.EntryTable).subspan(at));
        if (row->StartTime.Hour != start.Hour) continue;
        shell::selectRow(m.DisklstvwRec, i);
        m.NVRlstvwRecClick(m.DisklstvwRec);
        m.btnPlayMouseUp(m.btnPlay);
        return true;
    }
    return false;
}

constexpr int kPatienceMs = 120000;

// Runs the export on the worker's thread, the event loop turning meanwhile;
// drives: what the worker reads through (nullptr: the machine's drives).
bool exportOnWorker(const exporting::ExportJob& job, DriveAccess* drives = nullptr) {
    exporting::ExportServices services = workertest::plentyOfSpace();
    services.drives = drives;
    exporting::TSaveThd worker(services);
    workertest::FakeHost host;
    QSignalSpy finished(&worker, &exporting::TSaveThd::finished);
    worker.start(job, host);
    return finished.wait(kPatienceMs) && finished.at(0).at(0).toInt() == exporting::kExportComplete;
}

// The worker's reads hold back until the main form's position has moved on
// from where it stood when the export began: the export runs while the form
// plays, however fast the machine does either. Only the patience of the
// test lets a form that never plays through, to fail then.
class ReadsAfterTheFormPlays {
public:
    explicit ReadsAfterTheFormPlays(QScrollBar* bar) : from_(bar->value()) {
        watch_ = QObject::connect(bar, &QScrollBar::valueChanged, [this](int value) {
            if (value != from_) played_ = true;
        });
    }
    ~ReadsAfterTheFormPlays() { QObject::disconnect(watch_); }
    ReadsAfterTheFormPlays(const ReadsAfterTheFormPlays&) = delete;
    ReadsAfterTheFormPlays& operator=(const ReadsAfterTheFormPlays&) = delete;

    DriveAccess* drives() { return &drives_; }

private:
    void waitForPlay() const {
        QDeadlineTimer patience(kPatienceMs / 2);
        while (!played_ && !patience.hasExpired()) QThread::msleep(1);
    }

    const int from_;
    std::atomic<bool> played_{false};
    QMetaObject::Connection watch_;
    workertest::WatchedDrives drives_{[this](uint64_t, size_t) {
        waitForPlay();
        return true;
    }};
};

}  // namespace

class ExportBesideViewerTest : public QObject {
    Q_OBJECT

private slots:
    void theExportIsTheSameWhileAnotherRecordingPlays() {
        shell_test::FormOnMedia media;
        QVERIFY(media.valid());
        const std::string image = media.path(QStringLiteral("disk0.img")).toStdString();
        const TwoRecordings recordings = writeTwoRecordings(image);
        const std::string alone = media.path(QStringLiteral("alone")).toStdString();
        const std::string beside = media.path(QStringLiteral("beside")).toStdString();
        QVERIFY(QDir().mkpath(QString::fromStdString(alone)) && QDir().mkpath(QString::fromStdString(beside)));

        for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg}) {
            exporting::ExportJob job;
            job.kind = kind;
            job.request.Disk = 0;
            job.request.Entry = recordings.exported;
            job.OsdOn = 1;
            job.prefix = kind == ExportKind::Avi ? "clip" : "pictures";
            workertest::setRange(job, recordings.exportedWritten, 0, recordings.exportedWritten.pictureCount() - 1);

            qputenv("QUILLON_DRIVES", QByteArray::fromStdString(image));
            job.path = alone;
            QVERIFY(exportOnWorker(job));

            shell::StartForms forms = media.start(QString::fromStdString(image));
            QVERIFY(playRecordingAt(*forms.marlet, recordings.shownStart));
            QVERIFY(forms.marlet->tmrPlay->isActive());
            job.path = beside;
            ReadsAfterTheFormPlays alongside(forms.marlet->tbPicSel);
            QVERIFY(exportOnWorker(job, alongside.drives()));
            QVERIFY2(forms.marlet->tbPicSel->value() > 0, "the main form played while the export ran");
        }
        const auto compare = [](const std::string& a, const std::string& b) {
            QCOMPARE(workertest::filesIn(a), workertest::filesIn(b));
            for (const std::string& name : workertest::filesIn(a)) {
                if (std::filesystem::is_directory(a + "/" + name)) continue;
                QVERIFY2(exporttest::readWholeFile(a + "/" + name) == exporttest::readWholeFile(b + "/" + name),
                         name.c_str());
            }
        };
        compare(alone, beside);
        compare(alone + "/pictures", beside + "/pictures");
        QVERIFY(!workertest::filesIn(alone + "/pictures").empty());
    }
};

QTEST_MAIN(ExportBesideViewerTest)
#include "ExportBesideViewerTest.moc"
