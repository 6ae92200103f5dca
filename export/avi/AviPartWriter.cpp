// Splitting an AVI export into part files at the size cap.
#include "export/avi/AviPartWriter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/FileRename.h"

namespace exporting {
namespace {

constexpr uint8_t kMuLawSilence = 0xFF;  // the code of a sample at rest
constexpr size_t kSilenceChunkBytes = 65536;
// More sound than one block's audio part or one group's ever gives at once
// (either fits the 400 KB record buffer): sound given further ahead of its
// frames than this goes into the part at once.
constexpr size_t kMostHeldBytes = size_t(4) << 20;

}  // namespace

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
    if (number < 0) return basePath_ + kAviExtension;
    return basePath_ + "_" + std::to_string(number) + kAviExtension;
}

std::string AviPartWriter::currentPath() const { return pathOfPart(partNumber_); }

bool AviPartWriter::open() {
    closePart();
    const WaveFormatEx* audio = settings_.audio ? &*settings_.audio : nullptr;
    file_ = CreateAviFile(currentPath(), settings_.video, audio);
    // The first part keeps the export's own positions; a later one starts
    // at its first frame.
    partOrigin_ = partNumber_ < 0 ? std::optional<int64_t>(0) : std::nullopt;
    return file_ != nullptr;
}

// The sound held back plays after the last frame: it ends the part, which
// never starts another part for it.
void AviPartWriter::close() {
    if (file_ != nullptr) writeHeldBytes(held_.size() - heldFrom_, false);
    closePart();
}

void AviPartWriter::closePart() {
    if (file_ != nullptr) CloseAviFile(file_);
    file_ = nullptr;
}

void AviPartWriter::removeFiles() {
    closePart();
    held_.clear();
    heldFrom_ = 0;
    std::error_code error;
    std::filesystem::remove(pathOfPart(-1), error);
    for (int part = 0; part <= partNumber_; ++part) std::filesystem::remove(pathOfPart(part), error);
}

// A failed rename of the first part is let go: the part stays valid under
// its first name and the export goes on.
AviWriteResult AviPartWriter::nextPart() {
    closePart();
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
    if (settings_.audio) {
        const int64_t due = sampleAt(position) - soundWritten_;
        const AviWriteResult sound =
            writeHeldBytes(size_t(std::clamp<int64_t>(due, 0, heldSamples())) * blockAlign(), true);
        if (sound != AviWriteResult::written) return sound;
    }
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
    if (file_ == nullptr || !settings_.audio) return AviWriteResult::refused;
    const AviWriteResult held = hold(bytes);
    if (held != AviWriteResult::written) return held;
    return soundReport();
}

AviWriteResult AviPartWriter::writeSilence(int64_t samples) {
    if (file_ == nullptr || !settings_.audio) return AviWriteResult::refused;
    const AviWriteResult held = holdSilence(samples);
    if (held != AviWriteResult::written) return held;
    return soundReport();
}

AviWriteResult AviPartWriter::writeAudioFrom(int32_t position, std::span<const uint8_t> bytes) {
    if (file_ == nullptr || !settings_.audio) return AviWriteResult::refused;
    const AviWriteResult silence = holdSilence(sampleAt(position) - (soundWritten_ + heldSamples()));
    if (silence != AviWriteResult::written) return silence;
    return writeAudio(bytes);
}

uint16_t AviPartWriter::blockAlign() const {
    return settings_.audio ? std::max<uint16_t>(settings_.audio->blockAlign, 1) : 1;
}

int64_t AviPartWriter::sampleAt(int64_t position) const {
    if (!settings_.audio || settings_.video.rate <= 0) return 0;
    return position * int64_t(settings_.audio->samplesPerSecond) / settings_.video.rate;
}

int64_t AviPartWriter::heldSamples() const { return int64_t(held_.size() - heldFrom_) / blockAlign(); }

AviWriteResult AviPartWriter::hold(std::span<const uint8_t> bytes) {
    if (heldFrom_ > 0 && heldFrom_ >= held_.size() / 2) {
        held_.erase(held_.begin(), held_.begin() + std::ptrdiff_t(heldFrom_));
        heldFrom_ = 0;
    }
    held_.insert(held_.end(), bytes.begin(), bytes.end());
    const size_t heldBytes = held_.size() - heldFrom_;
    if (heldBytes <= kMostHeldBytes) return AviWriteResult::written;
    return writeHeldBytes((heldBytes - kMostHeldBytes) / blockAlign() * blockAlign(), true);
}

// A sound chunk the file refuses is gone, and the sound after it keeps its
// time; the caller hears of it with its next sound. A part the operator
// keeps, or a next part that cannot be made, ends the export.
AviWriteResult AviPartWriter::holdSilence(int64_t samples) {
    const std::vector<uint8_t> silence(kSilenceChunkBytes, kMuLawSilence);
    for (int64_t left = std::max<int64_t>(samples, 0) * blockAlign(); left > 0; left -= int64_t(silence.size())) {
        const AviWriteResult held =
            hold(std::span<const uint8_t>(silence).first(size_t(std::min<int64_t>(left, int64_t(silence.size())))));
        if (held != AviWriteResult::written) return held;
    }
    return AviWriteResult::written;
}

AviWriteResult AviPartWriter::writeHeldBytes(size_t bytes, bool mayStartPart) {
    if (bytes == 0) return AviWriteResult::written;
    if (file_ == nullptr) return AviWriteResult::refused;
    const std::span<const uint8_t> sound(held_.data() + heldFrom_, std::min(bytes, held_.size() - heldFrom_));
    if (mayStartPart) {
        const AviWriteResult room = roomFor(sound.size(), 0);
        if (room != AviWriteResult::written) return room;
    }
    if (!writeAviAudio(*file_, sound)) soundRefused_ = true;
    heldFrom_ += sound.size();
    soundWritten_ += int64_t(sound.size()) / blockAlign();
    return AviWriteResult::written;
}

AviWriteResult AviPartWriter::soundReport() {
    return std::exchange(soundRefused_, false) ? AviWriteResult::refused : AviWriteResult::written;
}

}  // namespace exporting
