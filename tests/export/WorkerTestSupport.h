// What the export worker's tests share: recordings written by the media
// writer onto a disk image or into a recording file, the bytes of an image
// read and patched, the job the dialog would hand over for a range of them,
// a host that answers the worker's questions as a test says, a reporter that
// keeps what the worker reports, and a run of the thread body that can be
// cancelled after a number of pictures, at a progress or at a sector.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/ExportJob.h"
#include "export/ExportReporter.h"
#include "export/ExportServices.h"
#include "export/ExportWorker.h"
#include "storage/DriveAccess.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/Recording.h"

namespace workertest {

// A recording on drive 0, a disk image that QUILLON_DRIVES names while the
// object lives.
struct DiskRecording {
    std::string image;
    TEntryRow row{};
    mediawriter::WrittenRecording written;
    std::unique_ptr<DriveList> drives;
};
DiskRecording writeDiskRecording(const ScratchDir& scratch, const mediawriter::Recording& recording);

struct FileRecording {
    std::string path;
    mediawriter::WrittenRecording written;
};
FileRecording writeFileRecording(const ScratchDir& scratch, const mediawriter::Recording& recording);

// Twenty field pictures of 352 x 240, ten a block: two blocks.
mediawriter::Recording twoFieldBlocks();

// The recording with an audio record in every block of `perBlock` pictures.
mediawriter::Recording withSound(mediawriter::Recording recording, uint32_t perBlock);

// Bytes of the image, and bytes written over it (the damage a test does).
std::vector<uint8_t> readImage(const std::string& image, uint64_t offset, size_t n);
void patchImage(const std::string& image, uint64_t offset, const std::vector<uint8_t>& bytes);
void patchLe32(const std::string& image, uint64_t offset, uint32_t value);

// The machine's drives, with a test's look at every read: a read the check
// refuses fails as a drive's read error does.
class WatchedDrives final : public DriveAccess {
public:
    using ReadCheck = std::function<bool(uint64_t byteOffset, size_t n)>;
    explicit WatchedDrives(ReadCheck check) : check_(std::move(check)) {}
    int64_t read(int drive, uint64_t byteOffset, void* destination, size_t n) override;
    int64_t write(int drive, uint64_t byteOffset, const void* source, size_t n) override;
    int64_t sizeBytes(int drive) override;
    bool geometry(int drive, platform::DriveGeometry& geometry) override;

private:
    ReadCheck check_;
};

// A check that refuses every read touching one of `count` sectors from
// `first`, as a disk with those sectors gone bad does.
WatchedDrives::ReadCheck refusingSectors(uint64_t first, uint64_t count);

// A job of the kind into the folder under the prefix, with the dialog's
// quality 10 and its 720 size checked; the recording and range are the
// caller's.
exporting::ExportJob jobInto(exporting::ExportKind kind, const std::string& folder, const std::string& prefix);

// The cases of a suite over export kinds, named after their kind.
std::string exportKindName(const testing::TestParamInfo<exporting::ExportKind>& info);

// The whole recording as the range, into the folder under the prefix.
exporting::ExportJob diskJob(const DiskRecording& recording, exporting::ExportKind kind, const std::string& folder,
                             const std::string& prefix);
exporting::ExportJob fileJob(const FileRecording& recording, exporting::ExportKind kind, const std::string& folder,
                             const std::string& prefix);
// The range from picture `first` to picture `last` (counted over the whole
// recording) of what the recording wrote.
void setRange(exporting::ExportJob& job, const mediawriter::WrittenRecording& written, size_t first, size_t last);

class FakeHost : public exporting::ExportHost {
public:
    explicit FakeHost(bool yes = true) : yes_(yes) {}
    bool askOverwrite(int messageText) override {
        questions.push_back(messageText);
        return yes_;
    }
    void informFreeSpaceExhausted() override { ++spaceMessages; }

    std::vector<int> questions;
    int spaceMessages = 0;

private:
    bool yes_;
};

class RecordingReporter : public exporting::ExportReporter {
public:
    void setProgress(int percent) override {
        progress.push_back(percent);
        if (onProgress) onProgress(percent);
    }
    void showProgressControls(bool shown) override { progressShown.push_back(shown); }
    void showProcessing(bool shown) override { processingShown.push_back(shown); }
    void enableSave(bool enabled) override { saveEnabled.push_back(enabled); }
    void enableControls(bool enabled) override { controlsEnabled.push_back(enabled); }
    void nameBatchOutput(const QString& path, const QString& prefix, const QString& labelText) override {
        batchNames.push_back({path.toStdString(), prefix.toStdString(), labelText.toStdString()});
    }
    void endBatch() override { ++batchEnds; }
    void clearTelemetry() override { ++telemetryClears; }
    void passPictureTelemetry(const telemetry::PictureGpsOutcome& outcome) override {
        telemetry.push_back(outcome);
        if (onPicture) onPicture(telemetry.size());
    }

    struct BatchName {
        std::string path, prefix, labelText;
    };
    std::vector<int> progress;
    std::vector<bool> progressShown, processingShown, saveEnabled, controlsEnabled;
    std::vector<BatchName> batchNames;
    int batchEnds = 0;
    int telemetryClears = 0;
    std::vector<telemetry::PictureGpsOutcome> telemetry;
    // Called with the count of pictures read so far, and with each progress.
    std::function<void(size_t)> onPicture;
    std::function<void(int)> onProgress;
};

struct ExportRun {
    int32_t result = 0;
    FakeHost host;
    RecordingReporter reporter;
};

// A disk with room to spare.
exporting::ExportServices plentyOfSpace();

struct RunOptions {
    bool answerYes = true;
    // The cancel request comes once this many pictures are read (0: never),
    // once the progress reaches the percentage, or as the exporter reads the
    // sector.
    size_t cancelAfterPictures = 0;
    std::optional<int> cancelAtPercent{};
    std::optional<uint32_t> cancelAtSector{};
    // The disk has room to spare unless a test gives its own probe.
    exporting::ExportServices services{};
};
// Runs the thread body on the calling thread over the drives the
// environment names.
std::unique_ptr<ExportRun> runJob(const exporting::ExportJob& job, const RunOptions& options = {});

std::vector<std::string> filesIn(const std::string& folder);  // names, sorted
bool fileExists(const std::string& path);

}  // namespace workertest

namespace exporting {
// A kind prints as its row's caption, in failures and in ctest's list of the cases.
void PrintTo(ExportKind kind, std::ostream* out);
}  // namespace exporting
