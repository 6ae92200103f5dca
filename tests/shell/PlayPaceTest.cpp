// Normal play on the main form keeps the recording's own pace, on every
// family: each picture is shown at the moment it was recorded, counted from
// the first, and the row ends when the last picture's interval has run out.
// One row a medium, written by the media writer; the form's transport runs
// on a clock the test moves by the play timer's interval, tick by tick.
// Where a family's pictures come at their own rate on a bar that gives every
// block the same positions (rows of several blocks, a short last block, a
// last second of few pictures, cameras taking turns), only their recorded
// moments keep the pace.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "shell/StartForms.h"
#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "shell/playback/Transport.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "tools/mpeg4fixtures/Mpeg4Recording.h"

namespace {

using mediawriter::Recording;

// A picture as the view shows it: where its record lies, and for an MPEG-4
// group's frame which one (0 for a JPEG picture).
using Picture = std::pair<uint32_t, int32_t>;

// What a row's medium holds, as its writer put it: where each picture lies
// and when it was recorded after the first, or (where the time label is
// judged) which second each label names, and how long the pictures last.
struct Medium {
    QString drive;  // a disk image, or none
    QString files;  // a folder of recording files, or none
    std::map<Picture, double> pictureMs;
    bool frames = false;           // pictures are the frames of MPEG-4 groups
    std::vector<double> secondMs;  // the label's seconds in turn, when judged by them
    double spanMs = 0;             // from the first picture to the end of the last
    double intervalMs = 0;         // one picture's
};

struct PaceCase {
    const char* name;
    std::function<Medium(const QString& folder)> write;
};

// Plain pictures of one grey: what is judged is when each is shown, and
// their records are written quickly.
Recording plain(uint32_t pictures, uint32_t fps, uint16_t width, uint16_t height) {
    Recording r;
    r.pixels = [grey = std::make_shared<const std::vector<uint8_t>>(size_t(width) * height * 3, 0x80)](uint32_t) {
        return *grey;
    };
    r.start = {2006, 7, 3, 0, 9, 0, 0};
    r.pictures = pictures;
    r.fps = fps;
    r.width = width;
    r.height = height;
    r.recordFormat = 0;
    return r;
}

// Picture i of a recording whose cameras take turns is recorded with the
// others of its frame, frame / fps seconds after the first.
void takePictures(Medium& medium, const mediawriter::WrittenRecording& written, const Recording& r, int cameras) {
    size_t index = 0;
    for (const mediawriter::WrittenBlock& block : written.blocks) {
        for (const mediawriter::WrittenPicture& picture : block.pictures) {
            medium.pictureMs[{picture.sector, 0}] = double(index++ / size_t(cameras)) * 1000.0 / double(r.fps);
        }
    }
    const size_t frames = (index + size_t(cameras) - 1) / size_t(cameras);
    medium.intervalMs = 1000.0 / double(r.fps);
    medium.spanMs = double(frames) * medium.intervalMs;
}

Medium onDefaultDisk(const QString& folder, const Recording& r) {
    Medium medium;
    medium.drive = folder + QStringLiteral("/disk.img");
    mediawriter::DefaultDiskWriter disk(medium.drive.toStdString());
    takePictures(medium, disk.area1().addRecording(r), r, 1);
    disk.finish();
    return medium;
}

Medium onWideDisk(const QString& folder, Recording r, uint8_t cameraMask) {
    r.channelMask = cameraMask;
    Medium medium;
    medium.drive = folder + QStringLiteral("/wide.img");
    mediawriter::WideDiskWriter disk(medium.drive.toStdString());
    takePictures(medium, disk.addRecording(r), r, std::popcount(cameraMask));
    disk.finish();
    return medium;
}

Medium inFile(const QString& folder, Recording r, bool nvr) {
    Medium medium;
    medium.files = folder;
    const uint8_t cameras = nvr ? 0x0F : 0;
    r.channelMask = cameras;
    takePictures(medium, mediawriter::writeVodFile((folder + QStringLiteral("/A.VOD")).toStdString(), r, {.nvr = nvr}),
                 r, nvr ? std::popcount(cameras) : 1);
    return medium;
}

// Seconds the time label names in turn: one a stream header.
void takeSeconds(Medium& medium, int seconds) {
    for (int k = 0; k < seconds; ++k) medium.secondMs.push_back(k * 1000.0);
    medium.spanMs = seconds * 1000.0;
    medium.intervalMs = 1000.0;
}

const PaceCase kCases[] = {
    {"1 s of JPEG pictures at 25 a second, within one second",
     [](const QString& folder) { return onDefaultDisk(folder, plain(25, 25, 352, 288)); }},
    {"3.6 s at 25 a second over three blocks, the last short, its second too",
     [](const QString& folder) {
         Recording r = plain(90, 25, 352, 288);
         r.picturesPerBlock = 40;
         return onDefaultDisk(folder, r);
     }},
    {"30 s at 5 a second over four blocks",
     [](const QString& folder) {
         Recording r = plain(150, 5, 352, 576);
         r.picturesPerBlock = 40;
         return onDefaultDisk(folder, r);
     }},
    {"3 s of NTSC pictures at 30 a second",
     [](const QString& folder) { return onDefaultDisk(folder, plain(90, 30, 352, 480)); }},
    {"3 s through a multiplexer of nine cameras at 25 a second",
     [](const QString& folder) {
         Recording r = plain(75, 25, 352, 288);
         r.muxType = 2;
         r.picturesPerBlock = 30;
         return onDefaultDisk(folder, r);
     }},
    {"3 s of a recording file at 10 a second, two blocks",
     [](const QString& folder) {
         Recording r = plain(30, 10, 352, 288);
         r.picturesPerBlock = 20;
         return inFile(folder, r, false);
     }},
    {"3 s of four wide cameras at 4 a second each, the row's times three seconds apart",
     [](const QString& folder) { return onWideDisk(folder, plain(48, 4, 360, 288), 0x0F); }},
    {"1 s of eight wide cameras, the row's start and end the same second",
     [](const QString& folder) { return onWideDisk(folder, plain(16, 2, 360, 288), 0xFF); }},
    {"3 s of an NVR recording file, four cameras at 6 a second each",
     [](const QString& folder) { return inFile(folder, plain(72, 6, 360, 288), true); }},
    {"3 s of MPEG-4 groups of 10 frames at 10 a second, all in one block",
     [](const QString& folder) {
         Medium medium;
         medium.drive = folder + QStringLiteral("/mpeg4.img");
         medium.frames = true;
         mediawriter::DefaultDiskWriter disk(medium.drive.toStdString());
         const mediawriter::WrittenRecording written = disk.area1().addRecording(mpeg4fixtures::mpeg4Recording(
             {.start = {2006, 7, 3, 0, 9, 0, 0}, .groups = 3, .framesPerGroup = 10, .framesPerSecond = 10,
              .width = 352, .height = 288, .audio = false}));
         disk.finish();
         int32_t group = 0;
         for (const mediawriter::WrittenBlock& block : written.blocks) {
             for (const mediawriter::WrittenPicture& record : block.pictures) {
                 for (int32_t frame = 1; frame <= 10; ++frame) {
                     medium.pictureMs[{record.sector, frame}] = group * 1000.0 + (frame - 1) * 100.0;
                 }
                 ++group;
             }
         }
         medium.spanMs = 3000;
         medium.intervalMs = 100;
         return medium;
     }},
    {"3 s of a 5802 stream, a header a second",
     [](const QString& folder) {
         Medium medium;
         medium.drive = folder + QStringLiteral("/5802.img");
         mediawriter::Disk5802Writer disk(medium.drive.toStdString());
         mediawriter::Stream5802Writer streams(disk.image());
         disk.finish();
         mediawriter::StreamRecording5802 recording;
         recording.start = {6, 3, 9, 0, 14, 20, 0, 0};
         recording.headers = 3;
         recording.audio = false;
         streams.addRecording(recording);
         streams.finish();
         takeSeconds(medium, 3);
         return medium;
     }},
};

// The disk images the forms made meanwhile find; none again afterwards.
struct DrivesOf {
    explicit DrivesOf(const QString& images) { qputenv("QUILLON_DRIVES", images.toLocal8Bit()); }
    ~DrivesOf() { qputenv("QUILLON_DRIVES", ""); }
    DrivesOf(const DrivesOf&) = delete;
    DrivesOf& operator=(const DrivesOf&) = delete;
};

struct Shown {
    double atMs;  // after Play
    Picture picture;
    QString label;
};

}  // namespace

class PlayPaceTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    int rows_ = 0;

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        QVERIFY(QDir::setCurrent(folder_.path()));
    }

    void normalPlayShowsEachPictureAtItsRecordedMoment_data() {
        QTest::addColumn<int>("row");
        for (size_t k = 0; k < std::size(kCases); ++k) QTest::newRow(kCases[k].name) << int(k);
    }

    void normalPlayShowsEachPictureAtItsRecordedMoment() {
        QFETCH(int, row);
        const QString folder = folder_.filePath(QStringLiteral("row-%1").arg(++rows_));
        QVERIFY(QDir().mkpath(folder));
        const Medium medium = kCases[row].write(folder);
        const QString settings = folder + QStringLiteral("/settings.ini");
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("[Settings]\nFile_Dir=" + medium.files + "\n").toUtf8());
        file.close();
        const DrivesOf drives(medium.drive);
        shell::StartForms forms = shell::createStartForms(shell::SettingsLocation{settings, settings});
        TMarlet& m = *forms.marlet;
        m.show();
        QCoreApplication::processEvents();
        QCOMPARE(m.FileMode->isChecked(), !medium.files.isEmpty());

        uint32_t now = 100000;
        m.transport().useClock([&now] { return now; });
        // What is on show after each move of the bar and each tick while
        // playing; the picture on show at Play is the row's first.
        std::vector<Shown> shown;
        const uint32_t start = now;
        const auto note = [&] {
            if (!m.tmrPlay->isActive()) return;
            const Picture picture{m.Fetch.readState().CurPicAddr, medium.frames ? m.Mpeg4.Mpeg4WantedFrame() : 0};
            shown.push_back({double(now - start), picture, m.lblPicTime->text()});
        };
        QObject::connect(m.tbPicSel, &QScrollBar::valueChanged, &m, note);
        const QString firstLabel = m.lblPicTime->text();
        QTest::mouseClick(m.btnPlay, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(m.tmrPlay->isActive());
        int tickMs = 0;
        while (m.tmrPlay->isActive() && now - start < uint32_t(medium.spanMs) + 10000) {
            tickMs = std::max(tickMs, m.tmrPlay->interval());
            now += uint32_t(m.tmrPlay->interval());
            m.tmrPlayTimer(m.tmrPlay);
            // A 5802 stream's next header is drawn by the redraw the Play button's face asks for.
            QCoreApplication::processEvents();
            note();
        }
        QVERIFY2(!m.tmrPlay->isActive(), "the row never ended");
        const double endMs = double(now - start);

        // The row ends once the last picture's interval has run out, within a tick.
        QVERIFY2(endMs >= medium.spanMs - 10 && endMs <= medium.spanMs + tickMs + 10,
                 qPrintable(QStringLiteral("ended after %1 ms for %2 ms of pictures").arg(endMs).arg(medium.spanMs)));

        // Each picture (or second of the label) comes in order at its moment:
        // at the first tick whose mark reaches it, the marks 20 ms apart.
        // Recorders stamp whole seconds; the moments within a second follow
        // the recorder's interval, here the recording's rate to a millisecond
        // a picture.
        const auto judge = [&](double atMs, double dueMs, const QString& what) {
            QVERIFY2(atMs >= dueMs - 20 && atMs <= dueMs + tickMs + 20,
                     qPrintable(QStringLiteral("%1 shown at %2 ms, recorded at %3 ms").arg(what).arg(atMs).arg(dueMs)));
        };
        if (medium.secondMs.empty()) {
            // The pictures in the order recorded, and when each was first shown.
            std::vector<std::pair<double, Picture>> recorded;
            for (const auto& [picture, ms] : medium.pictureMs) recorded.push_back({ms, picture});
            std::sort(recorded.begin(), recorded.end());
            std::map<Picture, double> firstShown{{recorded.front().second, 0}};
            std::vector<double> order;
            for (const Shown& at : shown) {
                const auto picture = medium.pictureMs.find(at.picture);
                QVERIFY2(picture != medium.pictureMs.end(),
                         qPrintable(QStringLiteral("sector %1, frame %2").arg(at.picture.first).arg(at.picture.second)));
                if (firstShown.try_emplace(at.picture, at.atMs).second) order.push_back(picture->second);
            }
            QVERIFY2(std::is_sorted(order.begin(), order.end()), "a picture came before one recorded earlier");
            // A picture is passed over only where the next one shown came due in the same tick.
            std::optional<double> passedOver;
            for (const auto& [dueMs, picture] : recorded) {
                const auto at = firstShown.find(picture);
                if (at == firstShown.end()) {
                    if (!passedOver) passedOver = dueMs;
                    continue;
                }
                judge(at->second, dueMs,
                      QStringLiteral("the picture at sector %1, frame %2").arg(picture.first).arg(picture.second));
                if (passedOver) {
                    QVERIFY2(dueMs - *passedOver <= tickMs + 20,
                             qPrintable(QStringLiteral("the picture recorded at %1 ms never shown").arg(*passedOver)));
                }
                passedOver.reset();
            }
            QVERIFY2(!passedOver, "the last pictures were never shown");
        } else {
            std::vector<Shown> seconds{{0, {}, firstLabel}};
            for (const Shown& at : shown) {
                if (at.label != seconds.back().label) seconds.push_back(at);
            }
            QCOMPARE(seconds.size(), medium.secondMs.size());
            for (size_t k = 0; k < seconds.size(); ++k) judge(seconds[k].atMs, medium.secondMs[k], seconds[k].label);
        }
    }
};

QTEST_MAIN(PlayPaceTest)
#include "PlayPaceTest.moc"
