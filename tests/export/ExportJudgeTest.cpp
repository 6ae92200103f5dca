// Exports judged from outside, as an operator's exports are: short
// recordings exported through the real worker, and through the real export
// dialog where its opening range and Export All decide what is exported,
// each AVI judged by ffprobe and ffmpeg against the recording's own
// pictures, times and sound bytes. A range that ends inside a block sounds
// as long as its pictures; the dialog's opening range and every Export All
// file end with the recording's last picture; a camera of a wide disk or of
// an NVR recording file sounds from its own recording time, the sound of the
// range's first block included; an NVR file's trailing part-block is
// exported; the sound of recording formats 2 to 4 plays at both its rates; a
// recording file damaged inside the dialog's opening range ends with the
// read error, its other pictures kept.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/QuillonApplication.h"
#include "shell/SaveFileDialog.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/SkinImage.h"
#include "shell/export/TExport.h"
#include "shell/source/ListRows.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/Le.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/Mpeg4ExportSupport.h"
#include "tests/export/WideTestSupport.h"
#include "tests/export/WorkerTestSupport.h"
#include "tests/shell/FormOnMedia.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mkdisk/SampleMedia.h"
#include "ui/MessageBoxScript.h"

namespace {

using exporting::ExportKind;
using namespace exporttest;

constexpr uint64_t kSectorBytes = 512;
constexpr uint8_t kMuLawSilence = 0xFF;

// ---------------------------------------------------------------------------------------------
// Judges.

// The sound lasts as the video does: within one picture's time, and, where
// the blocks store their sound in whole sectors, the sector each block's
// share may end in.
void expectSoundLastsAsVideo(const std::string& avi, double pictureSeconds, double slackSeconds,
                             const std::string& what) {
    const std::vector<ProbedStream> streams = probeStreams(avi);
    ASSERT_EQ(streams.size(), 2u) << what << ": no sound stream";
    const AviDurations durations = aviDurations(avi);
    EXPECT_GT(durations.video, 0.0) << what;
    EXPECT_NEAR(durations.sound, durations.video, pictureSeconds + slackSeconds) << what;
}

// The items of one camera of a recording of wide blocks, as the block
// headers list them: its pictures' time values and its audio records' times
// and first sectors (sectors of the image, or of the file from its start).
struct CameraItems {
    std::vector<int32_t> pictureTimes;
    struct Audio {
        int32_t time;
        uint64_t sector;
    };
    std::vector<Audio> audio;
};

CameraItems cameraItems(const std::string& path, uint64_t firstSector, size_t blocks, uint8_t camera) {
    CameraItems items;
    for (size_t b = 0; b < blocks; ++b) {
        const uint64_t block = firstSector + b * records::kBlockSectors;
        const std::optional<TWideBlockHeader> header =
            TWideBlockHeader::read(workertest::readImage(path, block * kSectorBytes, records::kBlockHeaderBytes));
        if (!header) break;
        for (uint32_t i = 0; i < std::min<uint32_t>(header->ItemCount, records::kMaxWideBlockItems); ++i) {
            const TWidePictureItem& item = header->Items[i];
            if (item.Channel + 1 != camera) continue;
            if (item.SkipFlag == 0) items.pictureTimes.push_back(item.TimeMs);
            if (item.SkipFlag == 1) items.audio.push_back({item.TimeMs, uint64_t(int64_t(block) + item.SectorOffset)});
        }
    }
    return items;
}

// The camera's sound as it was recorded: each audio record's bytes from its
// own time on, 7000 a second from the time of the camera's first picture,
// silence between them.
std::vector<uint8_t> recordedSound(const std::string& path, const CameraItems& items) {
    std::vector<uint8_t> sound;
    if (items.pictureTimes.empty()) return sound;
    for (const CameraItems::Audio& audio : items.audio) {
        const std::vector<uint8_t> head = workertest::readImage(path, audio.sector * kSectorBytes, kSectorBytes);
        const std::vector<uint8_t> bytes =
            workertest::readImage(path, (audio.sector + 1) * kSectorBytes, records::le32(head.data() + 8));
        const size_t start = size_t((int64_t(audio.time) - items.pictureTimes.front()) * 7000 / 1000);
        EXPECT_GE(start, sound.size()) << "the fixture's records overlap";
        sound.resize(std::max(start, sound.size()), kMuLawSilence);
        sound.insert(sound.end(), bytes.begin(), bytes.end());
    }
    return sound;
}

// ---------------------------------------------------------------------------------------------
// Ranges that end inside a block, through the worker.

enum class Source { Disk, File, WideDisk };

struct EndInsideCase {
    const char* name;
    mediawriter::Recording (*recording)();
    Source source;
    size_t first, last;  // pictures of the range, counted over the recording
    int sampleRate;
    double pictureSeconds;
    uint8_t camera = 1;
    friend void PrintTo(const EndInsideCase& c, std::ostream* out) { *out << c.name; }
};

mediawriter::Recording diskRecordingWithSound() {
    mediawriter::Recording r;
    r.pictures = 200;
    r.fps = 25;
    r.audio = true;
    r.picturesPerBlock = 100;
    return r;
}

mediawriter::Recording eightCamerasInTwoBlocks() { return widetest::eightCameras(360, 240, 48, 24); }

const EndInsideCase kEndInsideCases[] = {
    {.name = "a_disk_recording_11_pictures_into_its_second_block",
     .recording = diskRecordingWithSound,
     .source = Source::Disk,
     .first = 0,
     .last = 110,
     .sampleRate = 7300,
     .pictureSeconds = 0.04},
    {.name = "the_sample_file_of_four_picture_records_at_21150",
     .recording = mkdisk::sampleFourPictureRecording,
     .source = Source::File,
     .first = 3,
     .last = 45,
     .sampleRate = 21150,
     .pictureSeconds = 0.1},
    {.name = "the_sample_file_of_format_2_at_10725",
     .recording = mkdisk::sampleFormat2Recording,
     .source = Source::File,
     .first = 0,
     .last = 26,
     .sampleRate = 10725,
     .pictureSeconds = 0.1},
    // Camera 1's pictures every 125 ms, its audio records first in each block.
    {.name = "a_wide_disk_camera_up_to_a_picture_of_another",
     .recording = eightCamerasInTwoBlocks,
     .source = Source::WideDisk,
     .first = 0,
     .last = 41,
     .sampleRate = 7000,
     .pictureSeconds = 0.125},
};

class RangeEndingInsideABlock : public testing::TestWithParam<EndInsideCase> {};

// The range's last block gives only the sound of its pictures in the range.
TEST_P(RangeEndingInsideABlock, SoundsAsLongAsItsPictures) {
    const EndInsideCase& c = GetParam();
    ScratchDir scratch;
    const mediawriter::Recording recording = c.recording();
    exporting::ExportJob job;
    mediawriter::WrittenRecording written;
    std::optional<workertest::DiskRecording> disk;
    std::optional<widetest::WideRecording> wide;
    switch (c.source) {
    case Source::Disk:
        disk = workertest::writeDiskRecording(scratch, recording);
        job = workertest::diskJob(*disk, ExportKind::Avi, scratch.path(), "clip");
        written = disk->written;
        break;
    case Source::File: {
        const workertest::FileRecording file = workertest::writeFileRecording(scratch, recording);
        job = workertest::fileJob(file, ExportKind::Avi, scratch.path(), "clip");
        written = file.written;
        break;
    }
    case Source::WideDisk:
        wide = widetest::writeWideRecording(scratch, recording);
        job = widetest::wideJob(*wide, ExportKind::Avi, scratch.path(), "clip");
        job.SelChannel = c.camera;
        written = wide->written;
        break;
    }
    job.size720 = false;  // the size does not change how long the file lasts
    workertest::setRange(job, written, c.first, c.last);
    const mediawriter::WrittenBlock& lastBlock = written.blocks.at(size_t(job.range.EndBlock));
    ASSERT_LT(size_t(job.range.EndPicture) + 1, lastBlock.pictures.size() + (lastBlock.audioSector ? 1 : 0))
        << "the range ends inside its last block";
    ASSERT_EQ(workertest::runJob(job)->result, exporting::kExportComplete);

    const std::string avi = scratch.file("clip.avi");
    EXPECT_TRUE(carriesMuLawSound(avi, c.sampleRate, 1));
    EXPECT_TRUE(decodesCleanly(avi));
    // Wide audio records are stored to the byte; audio parts in whole sectors.
    const size_t blocks = size_t(job.range.EndBlock - job.range.StartBlock) + 1;
    const double sectorSeconds = c.source == Source::WideDisk ? 0.0 : double(kSectorBytes) / c.sampleRate;
    expectSoundLastsAsVideo(avi, c.pictureSeconds, double(blocks) * sectorSeconds, c.name);
}

INSTANTIATE_TEST_SUITE_P(ExportJudge, RangeEndingInsideABlock, testing::ValuesIn(kEndInsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A camera's sound from its own recording time.

// Twelve pictures a block of eight cameras taking turns: the first block's
// audio record is camera 1's, before its first picture; the second block's
// camera 5's, a frame time (125 ms) after camera 5's first picture; the
// third camera 1's again.
TEST(ExportJudge, AWideCameraSoundsFromItsOwnRecordingTime) {
    ScratchDir scratch;
    const widetest::WideRecording wide =
        widetest::writeWideRecording(scratch, widetest::eightCameras(360, 240, 36, 12));
    ASSERT_EQ(wide.written.blocks.size(), 3u);
    for (const uint8_t camera : {1, 5}) {
        const std::string what = "camera " + std::to_string(camera);
        exporting::ExportJob job =
            widetest::wideJob(wide, ExportKind::Avi, scratch.path(), "camera" + std::to_string(camera));
        job.SelChannel = camera;
        job.size720 = false;
        ASSERT_EQ(workertest::runJob(job)->result, exporting::kExportComplete) << what;
        const std::string avi = scratch.file(job.prefix + ".avi");
        const CameraItems items = cameraItems(wide.image, wide.row.FirstSector, 3, camera);
        ASSERT_FALSE(items.audio.empty()) << what;
        EXPECT_TRUE(carriesMuLawSound(avi, 7000, 1)) << what;
        EXPECT_EQ(aviSound(avi), recordedSound(wide.image, items)) << what;
        EXPECT_EQ(framePositions(avi).size(), items.pictureTimes.size()) << what;
    }
}

// ---------------------------------------------------------------------------------------------
// Exports the size cap splits into parts: each part plays the export's
// pictures and sound from its first frame on, as the whole file would.

struct SplitCase {
    const char* name;
    mediawriter::Recording (*recording)();
    bool mpeg4;
    int sampleRate;
    int streamRate;
    double pictureSeconds;
    friend void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }
};

// Three blocks of field pictures of 352 x 240 at 20 a second, three frames
// each at 60 a second, with sound.
mediawriter::Recording fieldPicturesWithSound() {
    mediawriter::Recording r;
    r.width = 352;
    r.height = 240;
    r.fps = 20;
    r.pictures = 60;
    r.picturesPerBlock = 20;
    r.audio = true;
    return r;
}

// Six groups of three frames at three a second, ten frames each at 30, two
// groups a block, each with its second of sound.
mediawriter::Recording groupsWithSound() {
    return gopstest::groupRecording({.framesPerSecond = 3, .groups = 6, .framesPerGroup = 3, .groupsPerBlock = 2});
}

const SplitCase kSplitCases[] = {
    {.name = "a_disk_recording_of_field_pictures",
     .recording = fieldPicturesWithSound,
     .mpeg4 = false,
     .sampleRate = 7300,
     .streamRate = 60,
     .pictureSeconds = 0.05},
    {.name = "mpeg4_groups",
     .recording = groupsWithSound,
     .mpeg4 = true,
     .sampleRate = 7300,
     .streamRate = 30,
     .pictureSeconds = 1.0 / 3},
};

class SplitExport : public testing::TestWithParam<SplitCase> {};

// The export whole, then at a cap of a quarter of its size: the parts hold
// its frames at their places from each part's first frame on, and its sound
// byte for byte, each part's sound starting at its first frame's time.
TEST_P(SplitExport, EachPartSoundsWithItsOwnPictures) {
    const SplitCase& c = GetParam();
    ScratchDir scratch;
    const workertest::DiskRecording disk = workertest::writeDiskRecording(scratch, c.recording());
    exporting::ExportJob job = workertest::diskJob(disk, ExportKind::Avi, scratch.path(), "clip");
    if (c.mpeg4) job.RecordFormat = records::kMpeg4RecordFormat;
    job.size720 = false;
    ASSERT_EQ(workertest::runJob(job)->result, exporting::kExportComplete);
    const std::string whole = scratch.file("clip.avi");
    const std::vector<int64_t> clean = framePositions(whole);
    const std::vector<uint8_t> cleanSound = aviSound(whole);
    ASSERT_FALSE(cleanSound.empty());
    workertest::RunOptions options;
    options.services.aviPartCapBytes = std::filesystem::file_size(whole) / 4;
    std::filesystem::remove(whole);

    ASSERT_EQ(workertest::runJob(job, options)->result, exporting::kExportComplete);
    const std::vector<std::string> parts = aviParts(scratch.file("clip"));
    ASSERT_GE(parts.size(), 3u);
    size_t frames = 0;
    std::vector<uint8_t> sound;
    for (const std::string& part : parts) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(decodesCleanly(part));
        const std::vector<int64_t> positions = framePositions(part);
        ASSERT_FALSE(positions.empty());
        ASSERT_LE(frames + positions.size(), clean.size());
        const int64_t first = clean[frames];
        for (size_t k = 0; k < positions.size(); ++k) EXPECT_EQ(positions[k], clean[frames + k] - first);
        EXPECT_NEAR(double(sound.size()) / c.sampleRate, double(first) / c.streamRate, c.pictureSeconds)
            << "the sound of the part does not start at its first frame's time";
        frames += positions.size();
        const std::vector<uint8_t> partSound = aviSound(part);
        sound.insert(sound.end(), partSound.begin(), partSound.end());
    }
    EXPECT_EQ(frames, clean.size());
    EXPECT_TRUE(sound == cleanSound) << "the parts do not hold the export's sound";
}

INSTANTIATE_TEST_SUITE_P(ExportJudge, SplitExport, testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The real export dialog on the main form, with the real worker.

class DialogJudge : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(media_.valid()); }

    std::string folder(const char* name) { return media_.newFolder(QString::fromLatin1(name)).toStdString(); }

    // The export of the kind of the recording on show, as the export button
    // opens it and Save starts it, into the folder under the name "clip":
    // the texts of the boxes its end shows.
    static std::vector<QString> exportShownAs(TMarlet& m, ExportKind kind, const std::string& folder) {
        m.Export.AviDir = QString::fromStdString(folder);
        m.Export.OutputNames[exporting::ExportKind::Avi] = QStringLiteral("clip");
        m.Export.OutputNames[exporting::ExportKind::Jpg] = QStringLiteral("clip");
        m.Export.ExportSize = 1;  // the size does not change what is exported
        QTimer pressSave;
        QPointer<TExport> pressed;
        QObject::connect(&pressSave, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TExport*>(QApplication::activeModalWidget());
            if (!dialog || dialog == pressed) return;
            pressed = dialog;
            if (kind == ExportKind::Jpg) dialog->chooseOutput(ExportKind::Jpg);
            dialog->btnSaveClick(dialog->btnSave);
        });
        pressSave.start(5);
        ui::MessageBoxScript boxes;
        m.btnExportMouseUp(m.btnExport);
        std::vector<QString> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }

    // The AVI export of the recording on show, which completes.
    static void exportShown(TMarlet& m, const std::string& folder) {
        EXPECT_EQ(exportShownAs(m, ExportKind::Avi, folder),
                  std::vector<QString>{QStringLiteral("Exporting process is complete.")});
    }

    shell_test::FormOnMedia media_;
};

// Selects the disk list's row of the recording that starts at the time.
bool selectRecordingStartingAt(TMarlet& m, const TRecTime& start) {
    const int32_t* rows = m.Source.DiskIndexLists[0].get();
    for (int32_t i = 0; rows && i < m.Source.DiskIndexCounts[0]; ++i) {
        const size_t at = size_t(rows[i]) * TEntryRow::kBytes;
        if (rows[i] < 0 || at + TEntryRow::kBytes > m.Source.EntryTable.size()) continue;
        const std::optional<TEntryRow> row = TEntryRow::read(std::span<const uint8_t>(m.Source.EntryTable).subspan(at));
        if (!row || row->StartTime.Hour != start.Hour || row->StartTime.Minute != start.Minute) continue;
        shell::selectRow(m.DisklstvwRec, i);
        m.NVRlstvwRecClick(m.DisklstvwRec);
        return true;
    }
    return false;
}

// One block each: 160 pictures, and 155 with sound, whose last pictures
// lie at positions the bar's second to last position does not reach.
TEST_F(DialogJudge, TheOpeningRangeAndEveryExportAllFileEndWithTheLastPicture) {
    const std::string image = media_.path(QStringLiteral("disk0.img")).toStdString();
    mediawriter::Recording plain;
    plain.start = {2006, 7, 3, 5, 9, 0, 3};
    plain.pictures = 160;
    mediawriter::Recording sounding = plain;
    sounding.start.Hour = 10;
    sounding.pictures = 155;
    sounding.audio = true;
    {
        mediawriter::DefaultDiskWriter disk(image);
        ASSERT_EQ(disk.area1().addRecording(plain).blocks.size(), 1u);
        ASSERT_EQ(disk.area1().addRecording(sounding).blocks.size(), 1u);
        disk.finish();
    }
    shell::StartForms forms = media_.start(QString::fromStdString(image));
    TMarlet& m = *forms.marlet;

    const std::string single = folder("single");
    ASSERT_TRUE(selectRecordingStartingAt(m, plain.start));
    exportShown(m, single);
    const std::string clip = single + "/clip.avi";
    expectPlayableAvi(clip, "the opening range");
    EXPECT_EQ(framePositions(clip).size(), 160u) << "the opening range";

    // Export All names its files from the name chosen, one a row.
    const std::string batch = folder("batch");
    const shell::SaveFileChooser previous = shell::setSaveFileChooser(
        [&](const shell::SaveFileRequest&) { return QString::fromStdString(batch + "/all.avi"); });
    {
        ui::MessageBoxScript boxes;
        m.ExportAll1Click(m.ExportAll1);
        EXPECT_TRUE(boxes.shown().empty());
    }
    shell::setSaveFileChooser(previous);
    std::vector<size_t> frames;
    for (const char* name : {"all0001.avi", "all0002.avi"}) {
        const std::string avi = batch + "/" + name;
        expectPlayableAvi(avi, name);
        frames.push_back(framePositions(avi).size());
        if (probeStreams(avi).size() == 2) expectSoundLastsAsVideo(avi, 0.04, double(kSectorBytes) / 7300, name);
    }
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(frames, (std::vector<size_t>{155, 160}));
}

// An NVR recording file as the dialog exports it, whole: the chosen camera's
// pictures and its sound at its own times, those of a trailing part-block
// too, also in a file shorter than one block.
TEST_F(DialogJudge, AnNvrFileIsExportedToItsLastPartBlock) {
    struct FileCase {
        const char* name;
        uint32_t pictures, perBlock;
        uint8_t camera;
    };
    // Twelve pictures a block: camera 5's records lie in the second block,
    // 125 ms after its first picture, and in the part-block at the end.
    const FileCase cases[] = {
        {.name = "three_blocks_and_a_part", .pictures = 40, .perBlock = 12, .camera = 5},
        {.name = "a_part_block_alone", .pictures = 10, .perBlock = 0, .camera = 1},
    };
    for (const FileCase& c : cases) {
        const std::string files = folder(c.name);
        const std::string path = files + "/nvr.VOD";
        const mediawriter::WrittenRecording written = mediawriter::writeVodFile(
            path, widetest::eightCameras(360, 240, c.pictures, c.perBlock), {.nvr = true, .partLastBlock = true});
        ASSERT_NE(std::filesystem::file_size(path) % (records::kBlockSectors * kSectorBytes), 0u) << c.name;
        shell::StartForms forms = media_.start(QString(), QString::fromStdString(files));
        TMarlet& m = *forms.marlet;
        shell::selectRow(m.lstvwRec, 0);
        m.lstvwRecFileClick(m.lstvwRec);
        m.View.SelChannel = c.camera;
        const std::string out = folder((std::string(c.name) + "-out").c_str());
        exportShown(m, out);

        const std::string avi = out + "/clip.avi";
        const CameraItems items = cameraItems(path, 0, written.blocks.size(), c.camera);
        ASSERT_FALSE(items.audio.empty()) << c.name;
        expectPlayableAvi(avi, c.name);
        EXPECT_EQ(framePositions(avi).size(), items.pictureTimes.size()) << c.name;
        EXPECT_TRUE(carriesMuLawSound(avi, 7000, 1)) << c.name;
        EXPECT_EQ(aviSound(avi), recordedSound(path, items)) << c.name;
    }
}

// The sample folder's recording file of four-picture records, in three
// blocks of ten and in two, damaged in a block the dialog's opening range
// runs into: a header claiming 4294967295 items, a picture record claiming
// 4294967295 bytes, an item pointing past its block. The export keeps every
// other picture and ends with text 5, never "complete" with one missing.
TEST_F(DialogJudge, ARecordingFileDamagedInItsRangeEndsWithTheReadError) {
    enum class Damage { HeaderCount, RecordLength, ItemOffset };
    struct DamageCase {
        const char* name;
        uint32_t pictures, perBlock;
        size_t block;  // the damaged one
        Damage damage;
        size_t keptFrames;
    };
    const DamageCase cases[] = {
        {.name = "a_middle_header_claiming_4294967295_items",
         .pictures = 30, .perBlock = 10, .block = 1, .damage = Damage::HeaderCount, .keptFrames = 20},
        {.name = "a_last_header_claiming_4294967295_items",
         .pictures = 20, .perBlock = 10, .block = 1, .damage = Damage::HeaderCount, .keptFrames = 10},
        {.name = "a_last_block_record_claiming_4294967295_bytes",
         .pictures = 20, .perBlock = 10, .block = 1, .damage = Damage::RecordLength, .keptFrames = 19},
        {.name = "a_last_block_item_past_its_block",
         .pictures = 20, .perBlock = 10, .block = 1, .damage = Damage::ItemOffset, .keptFrames = 19},
    };
    constexpr uint64_t kItemCountOffset = 20;
    constexpr uint64_t kItemTableOffset = 34;
    constexpr uint64_t kRecordLengthOffset = 8;
    constexpr size_t kDamagedPicture = 5;
    const std::vector<QString> readError{shell::exportResultText(exporting::kBlocksLost)};
    for (const DamageCase& c : cases) {
        mediawriter::Recording r = mkdisk::sampleFourPictureRecording();
        r.pictures = c.pictures;
        r.picturesPerBlock = c.perBlock;
        const std::string files = folder(c.name);
        const std::string path = files + "/r.VOD";
        const mediawriter::WrittenRecording written = mediawriter::writeVodFile(path, r);
        ASSERT_GT(written.blocks.size(), c.block) << c.name;
        const mediawriter::WrittenBlock& block = written.blocks[c.block];
        const uint64_t blockAt = uint64_t(block.sector) * kSectorBytes;
        const uint32_t pictureSector = block.pictures.at(kDamagedPicture).sector;
        if (c.damage == Damage::HeaderCount) {
            workertest::patchLe32(path, blockAt + kItemCountOffset, 0xFFFFFFFFu);
        } else if (c.damage == Damage::RecordLength) {
            workertest::patchLe32(path, uint64_t(pictureSector) * kSectorBytes + kRecordLengthOffset, 0xFFFFFFFFu);
        } else {
            // The picture's item: the one whose offset leads to its sector.
            const std::vector<uint8_t> header = workertest::readImage(path, blockAt, kSectorBytes * 4);
            uint64_t item = 0;
            while (records::le16(header.data() + kItemTableOffset + TPictureItem::kBytes * item) !=
                   pictureSector - block.sector)
                ASSERT_LT(++item, records::kMaxBlockItems) << c.name;
            workertest::patchLe32(path, blockAt + kItemTableOffset + TPictureItem::kBytes * item, 0xFFFFu);
        }
        shell::StartForms forms = media_.start(QString(), QString::fromStdString(files));
        TMarlet& m = *forms.marlet;
        shell::selectRow(m.lstvwRec, 0);
        m.lstvwRecFileClick(m.lstvwRec);
        const std::string out = folder((std::string(c.name) + "-out").c_str());
        EXPECT_EQ(exportShownAs(m, ExportKind::Avi, out), readError) << c.name;
        EXPECT_EQ(framePositions(out + "/clip.avi").size(), c.keptFrames) << c.name;
        EXPECT_EQ(exportShownAs(m, ExportKind::Jpg, out), readError) << c.name;
        EXPECT_EQ(workertest::filesIn(out + "/clip").size(), c.keptFrames) << c.name;
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    shell::QuillonApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
