/*
 * Writes recordings with the media writer onto disk images or into recording files, reads and
 * patches the bytes of an image, and builds export jobs whose ranges are located from the writer's
 * own list of blocks and pictures. runJob ties these together: it calls exporting::runExport on
 * the calling thread with a FakeHost, a RecordingReporter and optionally a WatchedDrives. All
 * three cancel triggers set one local terminated flag that runExport polls, so a test can cancel
 * after a picture count, at a progress percentage or when a given sector is read. WatchedDrives
 * forwards every call to rawDriveAccess(), and only reads go through its check.
 */
#include "tests/export/WorkerTestSupport.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "export/ExportDispatch.h"
#include "storage/DriveAccess.h"
#include "storage/records/Le.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/VodWriter.h"

namespace workertest {
namespace {

// Converts the writer's sector numbers into byte offsets within an image, and turns
// RunOptions::cancelAtSector into the byte offset that the read check compares against.
constexpr uint64_t kSectorBytes = 512;

// The fields are int32_t so that they can be copied straight into the job's signed range fields;
// item counts the block's audio record when there is one.
struct PicturePlace {
    int32_t block;
    int32_t item;
    uint32_t sector;  // as the recording wrote it
};

// Walks the blocks and subtracts each block's picture count until index falls inside one. For
// example, with two blocks of 10 pictures and no audio, index 12 gives block 1, item 2. With
// audio, that same picture becomes item 3. An index past the last picture throws
// std::out_of_range.
PicturePlace placeOf(const mediawriter::WrittenRecording& written, size_t index) {
    for (size_t b = 0; b < written.blocks.size(); ++b) {
        const mediawriter::WrittenBlock& block = written.blocks[b];
        if (index < block.pictures.size()) {
            const int32_t audioItems = block.audioSector ? 1 : 0;
            return {int32_t(b), int32_t(index) + audioItems, block.pictures[index].sector};
        }
        index -= block.pictures.size();
    }
    throw std::out_of_range("no such picture");
}

// The range runs from picture 0 to pictureCount()-1. For a recording with no pictures that value
// wraps around, and placeOf then throws.
exporting::ExportJob jobFor(const mediawriter::WrittenRecording& written, exporting::ExportKind kind,
                            const std::string& folder, const std::string& prefix) {
    exporting::ExportJob job = jobInto(kind, folder, prefix);
    setRange(job, written, 0, written.pictureCount() - 1);
    return job;
}

}  // namespace

// Only area 1 is used, and the row kept is the last one, which is the row addRecording just added.
// The DriveList over the image is built only after finish() has run.
DiskRecording writeDiskRecording(const ScratchDir& scratch, const mediawriter::Recording& recording) {
    DiskRecording out;
    out.image = scratch.file("disk0.img");
    mediawriter::DefaultDiskWriter disk(out.image);
    out.written = disk.area1().addRecording(recording);
    out.row = disk.area1().rows().back();
    disk.finish();
    out.drives = std::make_unique<DriveList>(out.image);
    return out;
}

// A file job names its path directly, so unlike a disk recording this one needs no DriveList.
FileRecording writeFileRecording(const ScratchDir& scratch, const mediawriter::Recording& recording) {
    FileRecording out;
    out.path = scratch.file("recording.VOD");
    out.written = mediawriter::writeVodFile(out.path, recording);
    return out;
}

// Twenty pictures at ten per block make two blocks with no audio.
mediawriter::Recording twoFieldBlocks() {
    mediawriter::Recording r;
    r.width = 352;
    r.height = 240;
    r.fps = 20;
    r.pictures = 20;
    r.picturesPerBlock = 10;
    return r;
}

// Takes the recording by value and returns the changed copy, so the caller's recording is left
// alone.
mediawriter::Recording withSound(mediawriter::Recording recording, uint32_t perBlock) {
    recording.audio = true;
    recording.picturesPerBlock = perBlock;
    return recording;
}

// Any short read throws, including one that runs past the end of the file, so a test never
// compares against a partly filled buffer.
std::vector<uint8_t> readImage(const std::string& image, uint64_t offset, size_t n) {
    std::ifstream in(image, std::ios::binary);
    in.seekg(std::streamoff(offset));
    std::vector<uint8_t> bytes(n);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(n));
    if (!in) throw std::runtime_error("cannot read " + image);
    return bytes;
}

void patchImage(const std::string& image, uint64_t offset, const std::vector<uint8_t>& bytes) {
    // Opening with in|out overwrites bytes in place without truncating the image. If the file is
    // missing the open fails, and the check below throws.
    std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(offset));
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) throw std::runtime_error("cannot patch " + image);
}

void patchLe32(const std::string& image, uint64_t offset, uint32_t value) {
    std::vector<uint8_t> bytes(4);
    records::putLe32(bytes.data(), value);
    patchImage(image, offset, bytes);
}

// A refused read returns -1, as a failing drive read would. Accepted reads, and all writes, size
// queries and geometry calls, pass straight to the real drives.
int64_t WatchedDrives::read(int drive, uint64_t byteOffset, void* destination, size_t n) {
    if (!check_(byteOffset, n)) return -1;
    return rawDriveAccess().read(drive, byteOffset, destination, n);
}

int64_t WatchedDrives::write(int drive, uint64_t byteOffset, const void* source, size_t n) {
    return rawDriveAccess().write(drive, byteOffset, source, n);
}

int64_t WatchedDrives::sizeBytes(int drive) { return rawDriveAccess().sizeBytes(drive); }

bool WatchedDrives::geometry(int drive, platform::DriveGeometry& geometry) {
    return rawDriveAccess().geometry(drive, geometry);
}

// Turns the sectors into the byte span [from, to) and allows a read only if it lies wholly before
// or after that span. For example, with first 10 and count 2 the span is 5120..6144: a 512-byte
// read at 4608 ends at 5120 and is allowed, while one at 5632 is refused.
WatchedDrives::ReadCheck refusingSectors(uint64_t first, uint64_t count) {
    return [from = first * kSectorBytes, to = (first + count) * kSectorBytes](uint64_t offset, size_t n) {
        return offset + n <= from || offset >= to;
    };
}

// The request, family and range keep their defaults, and the diskJob, fileJob, wideJob and
// nvrFileJob helpers fill them in.
exporting::ExportJob jobInto(exporting::ExportKind kind, const std::string& folder, const std::string& prefix) {
    exporting::ExportJob job;
    job.kind = kind;
    job.path = folder;
    job.prefix = prefix;
    job.quality = 10;
    job.size720 = true;
    return job;
}

std::string exportKindName(const testing::TestParamInfo<exporting::ExportKind>& info) {
    std::ostringstream name;
    exporting::PrintTo(info.param, &name);
    return name.str();
}

exporting::ExportJob diskJob(const DiskRecording& recording, exporting::ExportKind kind, const std::string& folder,
                             const std::string& prefix) {
    exporting::ExportJob job = jobFor(recording.written, kind, folder, prefix);
    job.request.Entry = recording.row;
    job.request.Disk = 0;
    return job;
}

// Only the path and name of the file row are filled in, and the family is set to the plain
// recording-file kind.
exporting::ExportJob fileJob(const FileRecording& recording, exporting::ExportKind kind, const std::string& folder,
                             const std::string& prefix) {
    exporting::ExportJob job = jobFor(recording.written, kind, folder, prefix);
    TVodFileRow row;
    row.FilePath = recording.path;
    row.FileName = std::filesystem::path(recording.path).filename().string();
    job.request.FileEntry = row;
    job.family = &storage::kRecordingFileFamily;
    return job;
}

// The item values include the audio offset from placeOf, and the addresses are the pictures' own
// sectors, not their blocks' sectors.
void setRange(exporting::ExportJob& job, const mediawriter::WrittenRecording& written, size_t first, size_t last) {
    const PicturePlace start = placeOf(written, first);
    const PicturePlace end = placeOf(written, last);
    job.range.StartBlock = start.block;
    job.range.StartPicture = start.item;
    job.range.StartAddress = start.sector;
    job.range.EndBlock = end.block;
    job.range.EndPicture = end.item;
    job.range.EndAddress = end.sector;
}

// Reports 1 TiB (2^40 bytes) free for any folder.
exporting::ExportServices plentyOfSpace() {
    exporting::ExportServices services;
    services.freeSpace = [](const std::string&) { return std::optional<uint64_t>(1ull << 40); };
    return services;
}

// The terminated flag and the optional drives live on this stack frame only. The callbacks capture
// the flag by reference, so they are cleared after runExport returns; otherwise the returned
// ExportRun would hold a reporter referring to a dead flag.
std::unique_ptr<ExportRun> runJob(const exporting::ExportJob& job, const RunOptions& options) {
    auto run = std::make_unique<ExportRun>();
    run->host = FakeHost(options.answerYes);
    std::atomic<bool> terminated{false};
    if (options.cancelAfterPictures > 0)
        run->reporter.onPicture = [&terminated, n = options.cancelAfterPictures](size_t read) {
            if (read >= n) terminated = true;
        };
    if (options.cancelAtPercent)
        run->reporter.onProgress = [&terminated, at = *options.cancelAtPercent](int percent) {
            if (percent >= at) terminated = true;
        };
    exporting::ExportServices services = options.services;
    // A cancel request as the sector is read.
    std::optional<WatchedDrives> drives;
    if (options.cancelAtSector) {
        // Matches only a read that starts exactly at the sector's first byte. It never refuses a
        // read, so the sector is still read before the cancel takes effect.
        drives.emplace([&terminated, at = uint64_t(*options.cancelAtSector) * kSectorBytes](uint64_t offset, size_t) {
            if (offset == at) terminated = true;
            return true;
        });
        services.drives = &*drives;
    }
    // A free-space probe supplied by the test takes precedence; the default applies only when none
    // was given.
    if (!services.freeSpace) services.freeSpace = plentyOfSpace().freeSpace;
    run->result = exporting::runExport(job, run->host, run->reporter, terminated, services);
    run->reporter.onPicture = nullptr;
    run->reporter.onProgress = nullptr;
    return run;
}

// Uses the error_code overload, so a missing folder yields an empty list instead of throwing.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool fileExists(const std::string& path) {
    std::error_code error;
    // symlink_status reports a dangling symbolic link as existing, and the error_code keeps a
    // failed lookup from throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace workertest

namespace exporting {

// A kind with no output row prints as "Kind" followed by its number, for example Kind7.
void PrintTo(ExportKind kind, std::ostream* out) {
    if (const OutputKind* output = outputOf(kind)) {
        *out << output->caption;
        return;
    }
    *out << "Kind" << int(kind);
}

}  // namespace exporting
