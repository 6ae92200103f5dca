#include "display/Mpeg4DecodeContext.h"

#include <algorithm>

#include "platform/Trace.h"

namespace display {

Mpeg4DecodeContext::Mpeg4DecodeContext(std::unique_ptr<Mpeg4Codec> codec)
    : codec_(std::move(codec)), BmpStream_(kBmpStreamBytes, 0) {}

Mpeg4DecodeContext::~Mpeg4DecodeContext() { releaseDecoder(); }

void Mpeg4DecodeContext::releaseDecoder() {
    if (Mpeg4Decoder_ != -1) codec_->release(Mpeg4Decoder_);
    Mpeg4Decoder_ = -1;
    // A new decoder knows nothing of the held group's earlier entries.
    held_.reset();
}

int Mpeg4DecodeContext::refuse() {
    PictureSizeCode_ = -1;
    return -1;
}

std::span<const uint8_t> Mpeg4DecodeContext::heldRecord(const Mpeg4GroupPlace& place) const {
    if (!holds(place)) return {};
    return record_.bytes();
}

// The record is copied: the decoder goes on over the group's bytes on later
// decodes, whatever the reader reads into its own record meanwhile.
int Mpeg4DecodeContext::decodeGroup(const Mpeg4GroupPlace& place, std::span<const uint8_t> record, int mode) {
    return decodeSharedGroup(place, holds(place) ? SharedRecord() : SharedRecord::copyOf(record), mode);
}

int Mpeg4DecodeContext::decodeSharedGroup(const Mpeg4GroupPlace& place, const SharedRecord& record, int mode) {
    if (Mpeg4Decoder_ == -1) Mpeg4Decoder_ = codec_->create();
    const bool held = holds(place);
    if (!held && !enter(place, record, mode)) return refuse();
    const Mpeg4Group& group = held_->group;

    // A frame beyond the group's last is its last; a new group starts at 0.
    int target = held ? std::clamp(Mpeg4WantedFrame_, 0, group.frameCount()) : 0;
    PictureSizeCode_ = group.sizeCode();
    if (mode == kMpeg4Display && handOver_.showTime) handOver_.showTime(group.header().BlockTime);
    if (target == 0) {
        Mpeg4LastFrame_ = -1;
        target = 1;
    } else if (target < Mpeg4LastFrame_) {
        // The decoder only goes forward: a frame before the last one is
        // decoded again from the group's start, on the right reference frames.
        Mpeg4LastFrame_ = -1;
    }
    decodeEntries(Mpeg4LastFrame_ + 1, target);
    Mpeg4WantedFrame_ = target;
    Mpeg4LastFrame_ = target;
    if (held_->sizeRefused || target >= held_->decodableEntries) PictureSizeCode_ = -1;
    return PictureSizeCode_;
}

// Only a group that passes its checks is held; taking another one replaces
// the record of the group held before, so that one is forgotten.
bool Mpeg4DecodeContext::enter(const Mpeg4GroupPlace& place, const SharedRecord& record, int mode) {
    held_.reset();
    record_ = record;
    const std::optional<Mpeg4Group> group = Mpeg4Group::check(record_.bytes());
    if (!group) return false;
    held_ = HeldGroup{.place = place,
                      .group = *group,
                      .decodableEntries = decodableEntries(place, *group),
                      .firstUnmadeEntry = group->frameCount() + 1};
    handOverAudio(group->audio(record_.bytes()), mode);
    return true;
}

void Mpeg4DecodeContext::handOverAudio(std::span<const uint8_t> audio, int mode) {
    if (mode == kMpeg4Display) {
        if (!audio.empty() && handOver_.playAudio) handOver_.playAudio(audio);
    } else if (mode == kMpeg4Export) {
        exportAudio_.clear();
        // The frames still decode; only the sound of this group is lost.
        if (audio.size() > kExportAudioBytes) {
            platform::trace("mpeg4 audio of %zu bytes dropped\n", audio.size());
            return;
        }
        exportAudio_.assign(audio.begin(), audio.end());
    }
}

// A frame that is never shown is not decoded: not those of a group whose
// size has no code, nor any from the first entry that announces another size.
void Mpeg4DecodeContext::decodeEntries(int first, int last) {
    HeldGroup& held = *held_;
    if (held.group.sizeCode() == -1) return;
    const TMpeg4Block& h = held.group.header();
    last = std::min(last, held.decodableEntries - 1);
    for (int i = first; i <= last; ++i) {
        const int result =
            codec_->decode(Mpeg4Decoder_, held.group.entry(record_.bytes(), i), BmpStream_.data(), h.Height, h.Width);
        if (result == kMpeg4OutputSizeRefused)
            held.sizeRefused = true;
        else if (result <= 0)
            held.firstUnmadeEntry = std::min(held.firstUnmadeEntry, i);
    }
}

// The codec makes its buffers for whatever size a header announces, so a
// group's entries are read for their sizes when the group is entered.
int Mpeg4DecodeContext::decodableEntries(const Mpeg4GroupPlace& place, const Mpeg4Group& group) const {
    const std::optional<Mpeg4Group::ForeignEntry> foreign = group.firstForeignEntry(record_.bytes());
    if (!foreign) return group.frameCount() + 1;
    const tessel::PictureSize own = group.size();
    if (foreign->announced) {
        platform::trace("mpeg4 group at %X: entry %d announces %d x %d, the group is %d x %d\n", place.sector,
                        foreign->entry, foreign->announced->width, foreign->announced->height, own.width, own.height);
    } else {
        platform::trace("mpeg4 group at %X: entry %d announces no size that can be read, the group is %d x %d\n",
                        place.sector, foreign->entry, own.width, own.height);
    }
    return foreign->entry;
}

}  // namespace display
