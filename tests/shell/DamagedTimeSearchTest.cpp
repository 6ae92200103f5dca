// The time search on damaged media, one table for every recorder family:
// each medium holds one recording per kind of damage (none, a block header
// zero-filled, a whole block zero-filled, a block's pictures zero-filled
// behind its header, a claim past the data, times that go on past the
// pictures, and, last on the medium, a cut image or file). For each, the
// first second, a second of an intact block and a second of the damaged part
// are searched over the automation object and by the window's own search. A
// search that answers success shows a picture of that second; a second whose
// pictures are lost answers "Data reads error !", and one the recording does
// not hold, that nothing was found.
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>

#include <functional>
#include <string>
#include <vector>

#include "shell/QuillonApplication.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/Mpeg4Block.h"
#include "tests/shell/FormOnMedia.h"
#include "tests/shell/TimeSearchFixtures.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/RecTimeMath.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "tools/mpeg4fixtures/Mpeg4Recording.h"
#include "ui/MessageBoxScript.h"

namespace {

using mediawriter::Recording;
using mediawriter::WrittenRecording;
using shell_test::AutomationOver;
using shell_test::clientText;
using shell_test::momentOf;
using shell_test::shownTimeText;
using shell_test::wideRecording;

enum class Damage { None, HeaderZeroed, BlockZeroed, PicturesZeroed, ClaimPastData, TimesPastPictures, Cut };

// In the order the recordings lie on a medium: the cut one last, as a cut
// takes everything after it.
const Damage kDamages[] = {
    Damage::None,          Damage::HeaderZeroed,      Damage::BlockZeroed, Damage::PicturesZeroed,
    Damage::ClaimPastData, Damage::TimesPastPictures, Damage::Cut};

const char* nameOf(Damage damage) {
    switch (damage) {
        case Damage::None:
            return "clean";
        case Damage::HeaderZeroed:
            return "block header zero-filled";
        case Damage::BlockZeroed:
            return "whole block zero-filled";
        case Damage::PicturesZeroed:
            return "pictures zero-filled behind the header";
        case Damage::ClaimPastData:
            return "claim past the data";
        case Damage::TimesPastPictures:
            return "times past the pictures";
        case Damage::Cut:
            return "cut";
    }
    return "";
}

enum class Answer { Shown, Lost, NotHeld };

struct Probe {
    QString what;
    QDateTime moment;
    Answer answer;
};

// A medium of one family and the seconds to search on it.
struct DamagedMedium {
    QString drives;
    QString folder;
    std::vector<Probe> probes;
};

// TRecTime fields: Year, Day, Month, Minute, Hour, type byte, Second.
TRecTime startAt(uint8_t hour) { return {2006, 7, 3, 0, hour, 0, 0}; }

// Six one-second groups of two pictures with their sound, two to a block,
// encoded once: each recording takes them with its own times.
Recording mpeg4Recording(uint8_t hour) {
    static const Recording encoded = mpeg4fixtures::mpeg4Recording(
        {.groups = 6, .framesPerGroup = 2, .framesPerSecond = 2, .quantizer = 10, .groupsPerBlock = 2});
    Recording r = encoded;
    r.start = startAt(hour);
    for (size_t g = 0; g < r.mpeg4Groups.size(); ++g) {
        records::writeField<&TMpeg4Block::BlockTime>(std::span<uint8_t>(r.mpeg4Groups[g]),
                                                     mediawriter::addSeconds(r.start, int64_t(g)));
    }
    return r;
}

void cutAt(const QString& path, uint64_t sector) { QVERIFY(QFile::resize(path, qint64(sector * 512))); }

void zeroSectors(const QString& path, uint64_t sector, uint64_t count) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(qint64(sector * 512)));
    QCOMPARE(file.write(QByteArray(qsizetype(count * 512), '\0')), qint64(count * 512));
}

// Damages block 1 of a recording of three blocks in the image or file at path
// (sectors counted as the writer counted them). A disk's row claims; a
// recording file claims by going on in zeros past its blocks, and by the
// time its last block's header gives its end.
void damageBlocks(const QString& path, const WrittenRecording& written, Damage damage) {
    const mediawriter::WrittenBlock& block = written.blocks[1];
    switch (damage) {
        case Damage::None:
            break;
        case Damage::TimesPastPictures: {
            const uint64_t endTime = uint64_t(written.blocks.back().sector) * 512 + 12;
            uint8_t end[8];
            mediawriter::addSeconds(written.end, 2).write(end);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(qint64(endTime)));
            QCOMPARE(file.write(reinterpret_cast<const char*>(end), sizeof end), qint64(sizeof end));
            break;
        }
        case Damage::HeaderZeroed:
            zeroSectors(path, block.sector, 4);
            break;
        case Damage::BlockZeroed:
            zeroSectors(path, block.sector, records::kBlockSectors);
            break;
        case Damage::PicturesZeroed:
            zeroSectors(path, block.pictures[0].sector, block.sector + block.endOffset - block.pictures[0].sector);
            break;
        case Damage::ClaimPastData:
            QVERIFY(QFile::resize(path, QFileInfo(path).size() + (64 << 20)));
            break;
        case Damage::Cut:
            cutAt(path, block.pictures[1].sector);
            break;
    }
}

// The answer for a second of block 1 (the second after the last picture,
// where the times go on past the pictures). A recording file's row ends with
// its last whole block, so a cut file holds none of the seconds cut.
Answer damagedAnswer(Damage damage, bool file) {
    switch (damage) {
        case Damage::None:
        case Damage::ClaimPastData:
            return Answer::Shown;
        case Damage::TimesPastPictures:
            return Answer::NotHeld;
        case Damage::Cut:
            return file ? Answer::NotHeld : Answer::Lost;
        default:
            return Answer::Lost;
    }
}

// The first second, one of an intact block (before the cut, where cut) and
// one of the damaged block (the last second, where the claim goes on past it).
std::vector<Probe> blockProbes(const WrittenRecording& written, Damage damage, bool file) {
    const auto& blocks = written.blocks;
    const QString name = QString::fromLatin1(nameOf(damage));
    const mediawriter::WrittenPicture& intact =
        damage == Damage::Cut ? blocks[0].pictures.back() : blocks[2].pictures[1];
    QDateTime damaged = momentOf(blocks[1].pictures[1].time);
    if (damage == Damage::ClaimPastData) damaged = momentOf(written.end);
    if (damage == Damage::TimesPastPictures) damaged = momentOf(written.end).addSecs(1);
    return {{name + QStringLiteral(", first second"), momentOf(blocks[0].pictures[0].time), Answer::Shown},
            {name + QStringLiteral(", intact block"), momentOf(intact.time), Answer::Shown},
            {name + QStringLiteral(", damaged part"), damaged, damagedAnswer(damage, file)}};
}

// area: where the disk writer adds recordings and keeps their rows.
template <class Writer, class Area>
DamagedMedium diskMedium(const QString& image, Writer& disk, Area& area,
                         const std::function<Recording(uint8_t hour)>& recording) {
    DamagedMedium medium{.drives = image, .folder = {}, .probes = {}};
    std::vector<std::pair<Damage, WrittenRecording>> written;
    uint8_t hour = 9;
    for (const Damage damage : kDamages) {
        written.emplace_back(damage, area.addRecording(recording(hour++)));
        auto& row = area.rows().back();
        if (damage == Damage::ClaimPastData) row.LastSector = 0xFFFFFFFF;
        if (damage == Damage::TimesPastPictures) row.EndTime = mediawriter::addSeconds(row.EndTime, 2);
    }
    disk.finish();
    for (const auto& [damage, recordingWritten] : written) {
        const bool rowClaims = damage == Damage::ClaimPastData || damage == Damage::TimesPastPictures;
        if (!rowClaims) damageBlocks(image, recordingWritten, damage);
        const std::vector<Probe> probes = blockProbes(recordingWritten, damage, false);
        medium.probes.insert(medium.probes.end(), probes.begin(), probes.end());
    }
    return medium;
}

DamagedMedium fileMedium(const QString& folder, const std::function<Recording(uint8_t hour)>& recording,
                         const mediawriter::VodOptions& options) {
    DamagedMedium medium{.drives = {}, .folder = folder, .probes = {}};
    uint8_t hour = 9;
    for (const Damage damage : kDamages) {
        const QString path = folder + QStringLiteral("/%1.VOD").arg(hour);
        const WrittenRecording written = mediawriter::writeVodFile(path.toStdString(), recording(hour++), options);
        damageBlocks(path, written, damage);
        const std::vector<Probe> probes = blockProbes(written, damage, true);
        medium.probes.insert(medium.probes.end(), probes.begin(), probes.end());
    }
    return medium;
}

// Stream headers stand for the blocks: header 2 of six a second apart is the
// damaged one. A 5802 recording is what its library finds of its headers,
// so no row claims more than they hold.
DamagedMedium streamMedium(const QString& image) {
    DamagedMedium medium{.drives = image, .folder = {}, .probes = {}};
    std::vector<std::pair<Damage, mediawriter::WrittenStream5802>> written;
    {
        mediawriter::Disk5802Writer disk(image.toStdString(), {.sizeBytes = 64ull << 20});
        mediawriter::Stream5802Writer streams(disk.image());
        disk.finish();
        uint8_t hour = 9;
        for (const Damage damage : kDamages) {
            if (damage == Damage::ClaimPastData || damage == Damage::TimesPastPictures) continue;
            mediawriter::StreamRecording5802 r;
            r.start = {6, 3, 7, 0, hour++, 0, 0, 0};
            r.headers = 6;
            r.channels = 1;
            written.emplace_back(damage, streams.addRecording(r));
        }
        streams.finish();
    }
    for (const auto& [damage, stream] : written) {
        const auto& headers = stream.headers;
        const mediawriter::WrittenHeader5802& damaged = headers[2];
        switch (damage) {
            case Damage::HeaderZeroed:
                zeroSectors(image, damaged.sector, 1);
                break;
            case Damage::BlockZeroed:
                zeroSectors(image, damaged.sector, headers[3].sector - damaged.sector);
                break;
            case Damage::PicturesZeroed:
                zeroSectors(image, damaged.pictureSectors[0], headers[3].sector - damaged.pictureSectors[0]);
                break;
            case Damage::Cut:
                cutAt(image, damaged.pictureSectors[0]);
                break;
            case Damage::None:
            case Damage::ClaimPastData:
            case Damage::TimesPastPictures:
                break;
        }
        const QString name = QString::fromLatin1(nameOf(damage));
        const Answer answer = damage == Damage::None ? Answer::Shown : Answer::Lost;
        const mediawriter::WrittenHeader5802& intact = damage == Damage::Cut ? headers[1] : headers[4];
        medium.probes.push_back({name + QStringLiteral(", first second"), momentOf(headers[0].time), Answer::Shown});
        medium.probes.push_back({name + QStringLiteral(", intact header"), momentOf(intact.time), Answer::Shown});
        medium.probes.push_back({name + QStringLiteral(", damaged part"), momentOf(damaged.time), answer});
    }
    return medium;
}

QString expectedText(Answer answer) {
    return answer == Answer::Lost ? QStringLiteral("Data reads error !") : QStringLiteral("No match found !");
}

}  // namespace

class DamagedTimeSearchTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;

private slots:
    void initTestCase() {
        QVERIFY(media_.valid());
        QVERIFY(QDir::setCurrent(media_.newFolder(QStringLiteral("start"))));
    }

    void cleanup() { qunsetenv("QUILLON_DRIVES"); }

    void everySecondWhosePicturesCanBeReadIsFound_data() {
        QTest::addColumn<std::function<DamagedMedium()>>("write");
        const auto path = [this](const char* name) { return media_.path(QString::fromLatin1(name)); };
        const auto folder = [this](const char* name) { return media_.newFolder(QString::fromLatin1(name)); };
        QTest::newRow("default-format disk, JPEG") << std::function<DamagedMedium()>([path] {
            mediawriter::DefaultDiskWriter disk(path("jpeg.img").toStdString(), {.sizeBytes = 64ull << 20});
            return diskMedium(path("jpeg.img"), disk, disk.area1(), shell_test::nineSecondRecording);
        });
        QTest::newRow("default-format disk, MPEG-4") << std::function<DamagedMedium()>([path] {
            mediawriter::DefaultDiskWriter disk(path("mpeg4.img").toStdString(), {.sizeBytes = 64ull << 20});
            return diskMedium(path("mpeg4.img"), disk, disk.area1(), mpeg4Recording);
        });
        QTest::newRow("wide disk") << std::function<DamagedMedium()>([path] {
            mediawriter::WideDiskWriter disk(path("wide.img").toStdString(), {.sizeBytes = 64ull << 20});
            return diskMedium(path("wide.img"), disk, disk, wideRecording);
        });
        QTest::newRow("NVR recording files") << std::function<DamagedMedium()>(
            [folder] { return fileMedium(folder("nvr"), wideRecording, {.nvr = true}); });
        QTest::newRow("recording files") << std::function<DamagedMedium()>(
            [folder] { return fileMedium(folder("vod"), shell_test::nineSecondRecording, {}); });
        QTest::newRow("5802 disk") << std::function<DamagedMedium()>([path] { return streamMedium(path("5802.img")); });
    }

    void everySecondWhosePicturesCanBeReadIsFound() {
        QFETCH(std::function<DamagedMedium()>, write);
        const DamagedMedium medium = write();
        ui::MessageBoxScript boxes;
        shell::StartForms forms = media_.start(medium.drives, medium.folder);
        TMarlet& m = *forms.marlet;
        AutomationOver automation(m);
        QStringList wrong;
        for (const Probe& probe : medium.probes) {
            automation.object.SetPlayTime(clientText(probe.moment));
            const QString answer = automation.object.errorInfo();
            const QString shown = m.lblPicTime->text();
            const bool right = probe.answer == Answer::Shown
                                   ? answer.isEmpty() && shown == shownTimeText(probe.moment)
                                   : answer == expectedText(probe.answer) && shown != shownTimeText(probe.moment);
            if (!right) wrong << probe.what + QStringLiteral(": answered '%1', shows '%2'").arg(answer, shown);
            if (probe.answer == Answer::Shown) continue;
            // The window's own search tells the operator the same, after
            // the box the automation's miss leaves for the event loop.
            QCoreApplication::processEvents();
            const size_t before = boxes.shown().size();
            m.dtpDate->setDate(probe.moment.date());
            m.dtpTime->setTime(probe.moment.time());
            QTest::mouseClick(m.go_pic, Qt::LeftButton, {}, QPoint(4, 4));
            if (boxes.shown().size() != before + 1 || boxes.shown().back().text != expectedText(probe.answer)) {
                wrong << probe.what + QStringLiteral(": the window's search told nothing of it");
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n"))));
    }

    // A folder not on show is searched, its files' pictures too, before
    // anything changes: a moment whose pictures are lost, and one the file's
    // times claim past its pictures, answer so and leave the disk on show,
    // its recording, picture and position, and the mode as they were.
    void aFolderSearchThatFindsNoPictureLeavesTheViewAlone() {
        const QString disk = media_.path(QStringLiteral("shown.img"));
        {
            mediawriter::DefaultDiskWriter writer(disk.toStdString(), {.sizeBytes = 64ull << 20});
            writer.area1().addRecording(shell_test::nineSecondRecording(8));
            writer.finish();
        }
        const QString folder = media_.newFolder(QStringLiteral("folder-unshown"));
        std::vector<Probe> probes;
        uint8_t hour = 10;
        for (const Damage damage : {Damage::PicturesZeroed, Damage::TimesPastPictures}) {
            const QString path = folder + QStringLiteral("/%1.VOD").arg(hour);
            const WrittenRecording written =
                mediawriter::writeVodFile(path.toStdString(), wideRecording(hour++), {.nvr = true});
            damageBlocks(path, written, damage);
            probes.push_back(blockProbes(written, damage, true).back());
        }
        ui::MessageBoxScript boxes;
        shell::StartForms forms = media_.start(disk);
        TMarlet& m = *forms.marlet;
        AutomationOver automation(m);
        const QString shown = m.lblPicTime->text();
        const int position = m.tbPicSel->value();
        for (const Probe& probe : probes) {
            automation.object.PlayTimeFromDir(folder, clientText(probe.moment));
            QCOMPARE(automation.object.errorInfo(), expectedText(probe.answer));
            QVERIFY2(!m.FileMode->isChecked(), qPrintable(probe.what));
            QCOMPARE(m.Source.CurEntry, 0);
            QCOMPARE(m.tbPicSel->value(), position);
            QCOMPARE(m.lblPicTime->text(), shown);
            QVERIFY(!m.tmrPlay->isActive());
        }
    }
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    DamagedTimeSearchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DamagedTimeSearchTest.moc"
