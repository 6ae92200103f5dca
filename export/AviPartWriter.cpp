// Splitting an AVI export into part files at the size cap.
#include "export/AviPartWriter.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/FileRename.h"

namespace exporting {

bool clearForWriting(const std::string& path, const OverwriteQuestion& ask) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return true;
    if (!ask || !ask(path)) return false;
    return std::filesystem::remove(path, error) && !error;
}

AviPartWriter::AviPartWriter(std::string basePath, AviExportSettings settings, OverwriteQuestion ask)
    : basePath_(std::move(basePath)), settings_(std::move(settings)), ask_(std::move(ask)) {}

AviPartWriter::~AviPartWriter() { close(); }

std::string AviPartWriter::pathOfPart(int number) const {
    if (number < 0) return basePath_ + ".avi";
    return basePath_ + "_" + std::to_string(number) + ".avi";
}

std::string AviPartWriter::currentPath() const { return pathOfPart(partNumber_); }

bool AviPartWriter::open() {
    close();
    const WaveFormatEx* audio = settings_.audio ? &*settings_.audio : nullptr;
    file_ = CreateAviFile(currentPath(), settings_.video, audio);
    // The first part keeps the export's own positions; a later one starts
    // at its first frame.
    partOrigin_ = partNumber_ < 0 ? std::optional<int64_t>(0) : std::nullopt;
    return file_ != nullptr;
}

void AviPartWriter::close() {
    if (file_ != nullptr) CloseAviFile(file_);
    file_ = nullptr;
}

void AviPartWriter::removeFiles() {
    close();
    std::error_code error;
    std::filesystem::remove(pathOfPart(-1), error);
    for (int part = 0; part <= partNumber_; ++part) std::filesystem::remove(pathOfPart(part), error);
}

// A failed rename of the first part is let go: the part stays valid under
// its first name and the export goes on.
AviWriteResult AviPartWriter::nextPart() {
    close();
    if (partNumber_ < 0) {
        const std::string first = pathOfPart(0);
        if (!clearForWriting(first, ask_)) return AviWriteResult::declined;
        platform::renameNoReplace(pathOfPart(-1), first);
        partNumber_ = 0;
    }
    ++partNumber_;
    if (!clearForWriting(currentPath(), ask_)) return AviWriteResult::declined;
    return open() ? AviWriteResult::written : AviWriteResult::refused;
}

// A part that holds nothing yet takes the chunk whatever its size, so a cap
// smaller than one chunk still moves the export on.
AviWriteResult AviPartWriter::roomFor(size_t chunkBytes, int64_t emptyChunks) {
    const bool holdsSomething = file_->chunks > 0 || emptyChunks > 0;
    if (!holdsSomething || aviSizeAfter(*file_, chunkBytes, emptyChunks) <= settings_.partCapBytes)
        return AviWriteResult::written;
    return nextPart();
}

int64_t AviPartWriter::emptyChunksBefore(int32_t position) const {
    if (!partOrigin_) return 0;
    return nextFramePosition(*file_, position - *partOrigin_) - (file_->lastFramePosition + 1);
}

AviWriteResult AviPartWriter::writeFrame(int32_t position, const PixelView& picture) {
    if (file_ == nullptr) return AviWriteResult::refused;
    // The frame's size is known only once it is encoded; the most a frame can
    // take, 18 bytes a block, stands in for it.
    const size_t worstFrameBytes = size_t(settings_.video.width / 4) * size_t(settings_.video.height / 4) * 18;
    const AviWriteResult room = roomFor(worstFrameBytes, emptyChunksBefore(position));
    if (room != AviWriteResult::written) return room;
    if (!partOrigin_) partOrigin_ = position;
    if (!writeAviFrame(*file_, position - *partOrigin_, picture)) return AviWriteResult::refused;
    return AviWriteResult::written;
}

AviWriteResult AviPartWriter::writeAudio(std::span<const uint8_t> bytes) {
    if (file_ == nullptr) return AviWriteResult::refused;
    const AviWriteResult room = roomFor(bytes.size(), 0);
    if (room != AviWriteResult::written) return room;
    return writeAviAudio(*file_, bytes) ? AviWriteResult::written : AviWriteResult::refused;
}

}  // namespace exporting
