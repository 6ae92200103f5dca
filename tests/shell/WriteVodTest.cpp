// Writing a recording file back onto the current disk: after a Yes the file's
// blocks land at the next block after the last recording and the disk lists
// one more; every other answer or refusal leaves the image byte-identical.
#include <QDir>
#include <QTest>
#include <QTreeView>

#include <functional>

#include "shell/FolderDialog.h"
#include "shell/QuillonApplication.h"
#include "storage/TNoxTool.h"
#include "storage/records/IndexRecords.h"
#include "tests/shell/FormOnMedia.h"
#include "tests/storage/ImageFiles.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "ui/MessageBoxScript.h"

namespace {

using mediawriter::Recording;
using mediawriter::RecordingType;

// Small enough to compare whole, large enough for the copy after the recordings.
constexpr uint64_t kImageBytes = 64ull << 20;

// A manual recording at one picture a second; picturesPerBlock stays 0 unless a caller passes one.
Recording recording(TRecTime start, uint32_t pictures, uint32_t picturesPerBlock = 0) {
    Recording r;
    r.type = RecordingType::Manual;
    r.start = start;
    r.pictures = pictures;
    r.picturesPerBlock = picturesPerBlock;
    r.fps = 1;
    return r;
}

// Answers the open dialog with the path for the life of the object.
class ChosenFile {
public:
    // Installs a chooser that answers every open dialog with the path, keeping the one it
    // replaces; the cancelled row passes an empty path.
    explicit ChosenFile(const QString& path)
        : previous_(shell::setFileOpenChooser([path](const QString&) { return path; })) {}
    // Puts the earlier chooser back, so later tests do not get this path.
    ~ChosenFile() { shell::setFileOpenChooser(previous_); }

private:
    shell::FileOpenChooser previous_;
};

}  // namespace

class WriteVodTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;

    // Two recordings of ten pictures each on an image of kImageBytes.
    QString defaultDisk(const QString& name) const {
        const QString image = media_.path(name);
        mediawriter::DefaultDiskOptions options;
        options.sizeBytes = kImageBytes;
        mediawriter::DefaultDiskWriter disk(image.toStdString(), options);
        disk.area1().addRecording(recording({2006, 7, 3, 5, 9, 0, 3}, 10));
        disk.area1().addRecording(recording({2006, 7, 3, 15, 9, 0, 3}, 10));
        disk.finish();
        return image;
    }

    // One recording of six pictures at three per block; trailingBytes adds that many bytes after
    // it, which the ragged row sets to 512.
    QString clip(const QString& name, uint32_t trailingBytes = 0) const {
        const QString file = media_.path(name);
        mediawriter::VodOptions options;
        options.trailingBytes = trailingBytes;
        mediawriter::writeVodFile(file.toStdString(), recording({2007, 1, 2, 3, 4, 0, 5}, 6, 3), options);
        return file;
    }

private slots:
    void initTestCase() { QVERIFY(media_.valid()); }
    void cleanup() { qunsetenv("QUILLON_DRIVES"); }

    void aYesWritesTheFileAfterTheLastRecordingAndListsIt() {
        const QString image = defaultDisk(QStringLiteral("yes.img"));
        const QString file = clip(QStringLiteral("yes.VOD"));
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.DisklstvwRec->model()->rowCount(), 2);
        // Skips the first TEntryRow of the entry table to read the second, the last of the two
        // recordings the disk was written with.
        const TEntryRow last = *TEntryRow::read(std::span(m.Source.EntryTable).subspan(sizeof(TEntryRow)));
        // Rounds down to a multiple of 4096 and adds 4096, so the copy starts past the last
        // sector: LastSector 5000 gives 4096 + 4096 = 8192, and 8192 itself gives 12288.
        const uint32_t expectedStart = last.LastSector / 4096 * 4096 + 4096;
        // Sectors from IndexSector up to the start of area 1's data are the index; writes there
        // are allowed alongside the copy.
        const uint32_t indexStart = NoxTool.DriveArea[0].IndexSector;
        const uint32_t dataStart = NoxTool.area1DataStart(0);
        const std::vector<uint8_t> before = readImageFile(image.toStdString());

        ChosenFile chosen(file);
        ui::MessageBoxScript boxes;
        boxes.queueReply(ui::Yes);
        // The queued Yes answers the question the call puts up.
        m.SaveVODFile2Disk();

        // Exactly one box, the question, and no warning after it.
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(boxes.shown().front().text, QStringLiteral("Create a new entry from yes.VOD?"));
        const std::vector<uint8_t> after = readImageFile(image.toStdString());
        // The image's 8192 sectors from expectedStart must equal the file's first 8192.
        const std::vector<uint8_t> copied = shell_test::FormOnMedia::sectors(image, expectedStart, 8192);
        const std::vector<uint8_t> source = shell_test::FormOnMedia::sectors(file, 0, 8192);
        QVERIFY(copied == source);
        // Any changed sector outside the copy and the index fails the test, naming that sector.
        for (const uint32_t sector : changedSectors(before, after)) {
            const bool inCopy = sector >= expectedStart && sector < expectedStart + 8192;
            const bool inIndex = sector >= indexStart && sector < dataStart;
            QVERIFY2(inCopy || inIndex, qPrintable(QString::number(sector)));
        }
        QCOMPARE(m.DisklstvwRec->model()->rowCount(), 3);
    }

    void everyOtherAnswerOrRefusalLeavesTheDiskAsItWas_data() {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("chooseFile");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("boxes");
        const QString plain = clip(QStringLiteral("plain.VOD"));
        // Columns: whether the chooser hands back the file, the reply queued and the boxes
        // expected; a cancel shows none, a No only the question, and each refusal the question and
        // a warning.
        QTest::newRow("the open dialog cancelled")
            << defaultDisk(QStringLiteral("cancel.img")) << plain << false << int(ui::Yes) << 0;
        QTest::newRow("no to the question")
            << defaultDisk(QStringLiteral("no.img")) << plain << true << int(ui::No) << 1;
        QTest::newRow("a file the disk's writer refuses")
            << defaultDisk(QStringLiteral("ragged.img")) << clip(QStringLiteral("ragged.VOD"), 512) << true
            << int(ui::Yes) << 2;
        // The wide disk's writer lives in its own block, so finish and its destruction are over
        // before the row uses the image.
        const QString wide = media_.path(QStringLiteral("wide.img"));
        {
            mediawriter::WideDiskOptions options;
            options.sizeBytes = kImageBytes;
            mediawriter::WideDiskWriter disk(wide.toStdString(), options);
            disk.addRecording(recording({2006, 7, 3, 5, 9, 0, 3}, 8));
            disk.finish();
        }
        QTest::newRow("a wide disk") << wide << plain << true << int(ui::Yes) << 2;
    }

    void everyOtherAnswerOrRefusalLeavesTheDiskAsItWas() {
        QFETCH(QString, image);
        QFETCH(QString, file);
        QFETCH(bool, chooseFile);
        QFETCH(int, answer);
        QFETCH(int, boxes);
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        // The row count and the whole image before, to compare after the call.
        const int rows = m.DisklstvwRec->model()->rowCount();
        const std::vector<uint8_t> before = readImageFile(image.toStdString());

        ChosenFile chosen(chooseFile ? file : QString());
        ui::MessageBoxScript script;
        script.queueReply(ui::MessageButton(answer));
        m.SaveVODFile2Disk();

        QCOMPARE(int(script.shown().size()), boxes);
        // With two boxes, the last one shown must carry the warning icon.
        if (boxes == 2) QCOMPARE(script.shown().back().icon, ui::MessageIcon::Warning);
        // No sector of the image differs and the list keeps its row count.
        QVERIFY(changedSectors(before, readImageFile(image.toStdString())).empty());
        QCOMPARE(m.DisklstvwRec->model()->rowCount(), rows);
    }
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    WriteVodTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WriteVodTest.moc"
