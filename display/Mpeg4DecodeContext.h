// The MPEG-4 decoding of one reader of recordings (the live view, the
// export dialog, the export worker, or the time search through the live
// view's): its own decoder, the group it holds with the bytes of its record
// (a copy, or shared with its reader when handed over shared), the frame it
// wants and the frame decoded last, and the bitmap file the frames are
// decoded into. It reads nothing itself: its reader
// reads a group's record through the reader's own tool and hands the bytes
// over, which a held group no longer needs, so a held group is decoded only
// from the bytes read for it; nothing of it is shared with another reader,
// so two contexts may decode on two threads at once.
//
// A decode takes the record handed over unless the group at the place is
// the one held (the same reader, drive or file, and address), hands the
// group's audio on by mode when it is taken, and decodes the entries up to
// the wanted frame: on from the frame decoded last, or from the group's
// start when a group is entered, when the wanted frame is 0 or when it lies
// before the last one. Only groups of a size with a code are decoded, and no
// entry reaches the codec that would set it to another size than the
// group's: the frames from such an entry on are not shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "display/Mpeg4Codec.h"
#include "display/Mpeg4Group.h"
#include "storage/Mpeg4FrameDecoder.h"
#include "storage/SharedRecord.h"
#include "storage/records/RecTime.h"

namespace display {

// One bitmap file of 720 x 576 at 24 bits: the largest frame a group may have.
inline constexpr size_t kBmpStreamBytes = 54 + 720 * 576 * 3;

// Who decodes, and where a group's audio goes when the group is read.
enum Mpeg4Mode : int {
    kMpeg4Display = 0,  // the live view: the audio to the player, the group's time to the caption
    kMpeg4Preview = 1,  // previews and picture exports: no audio
    kMpeg4Export = 2,   // the AVI export: the audio kept for the export (exportAudio)
};

// The most of a group's audio the export takes; a longer part is dropped.
inline constexpr size_t kExportAudioBytes = 409600;

// What a display decode hands on.
struct Mpeg4DisplayHandOver {
    std::function<void(std::span<const uint8_t> audio)> playAudio;  // a group's audio part, when read
    std::function<void(const TRecTime& blockTime)> showTime;        // on every decode that holds a group
};

class Mpeg4DecodeContext final : public Mpeg4FrameDecoder {
public:
    explicit Mpeg4DecodeContext(std::unique_ptr<Mpeg4Codec> codec = makeTesselCodec());
    ~Mpeg4DecodeContext() override;
    Mpeg4DecodeContext(const Mpeg4DecodeContext&) = delete;
    Mpeg4DecodeContext& operator=(const Mpeg4DecodeContext&) = delete;

    void setDisplayHandOver(Mpeg4DisplayHandOver handOver) { handOver_ = std::move(handOver); }

    bool holds(const Mpeg4GroupPlace& place) const override { return held_ && held_->place == place; }
    // The size code of the group (-1: the group could not be read, fails its
    // checks, or its frames cannot be shown).
    int decodeGroup(const Mpeg4GroupPlace& place, std::span<const uint8_t> record, int mode) override;
    // The same, over a record its reader shares: a group entered holds it
    // without a copy of its own.
    int decodeSharedGroup(const Mpeg4GroupPlace& place, const SharedRecord& record, int mode);

    // The frame of the held group the next decode shows; 0 starts the group over.
    void setMpeg4WantedFrame(int32_t frame) { Mpeg4WantedFrame_ = frame; }
    int32_t Mpeg4WantedFrame() const { return Mpeg4WantedFrame_; }
    int32_t Mpeg4LastFrame() const { return Mpeg4LastFrame_; }
    // The address of the held group; 0 when none is held.
    uint32_t Mpeg4Block() const { return held_ ? held_->place.sector : 0; }
    int PictureSizeCode() const { return PictureSizeCode_; }
    // The frame the last decode showed was made by the codec: it took every
    // entry of the held group up to that frame without an error and used
    // some of each. A frame decoded over an entry it refused or left unused
    // is no picture of the group, whatever the bitmap file still holds.
    bool Mpeg4FrameMade() const { return held_ && Mpeg4LastFrame_ < held_->firstUnmadeEntry; }
    // The bitmap file of the frame decoded last: a 54-byte header and the rows bottom-up.
    std::span<const uint8_t> BmpStream() const { return BmpStream_; }
    // The record taken last, whole: the held group's, or one that failed the
    // group's checks; empty after a read that failed.
    std::span<const uint8_t> Mpeg4BlockHeader() const override { return record_.bytes(); }
    // The record of the group held at the place, as it was taken when the
    // group was entered. Empty when another group, or none, is held.
    std::span<const uint8_t> heldRecord(const Mpeg4GroupPlace& place) const;
    // The audio of the group entered last in the export mode; empty when it
    // has none or more than the export takes.
    std::span<const uint8_t> exportAudio() const { return exportAudio_; }

    // Releases the decoder; the next decode makes a new one.
    void releaseDecoder();

private:
    struct HeldGroup {
        Mpeg4GroupPlace place;
        Mpeg4Group group;
        int decodableEntries;      // the entries before the first that announces another size
        bool sizeRefused = false;  // the stream's own picture size is not the group's
        int firstUnmadeEntry;      // the first entry the codec refused or used none of; past the last when none
    };

    bool enter(const Mpeg4GroupPlace& place, const SharedRecord& record, int mode);
    void handOverAudio(std::span<const uint8_t> audio, int mode);
    void decodeEntries(int first, int last);
    int decodableEntries(const Mpeg4GroupPlace& place, const Mpeg4Group& group) const;
    int refuse();

    std::unique_ptr<Mpeg4Codec> codec_;
    Mpeg4DisplayHandOver handOver_;
    std::optional<HeldGroup> held_;
    SharedRecord record_;
    std::vector<uint8_t> exportAudio_;
    std::vector<uint8_t> BmpStream_;
    int32_t Mpeg4Decoder_ = -1;
    int32_t Mpeg4WantedFrame_ = 0;
    int32_t Mpeg4LastFrame_ = 0;
    int PictureSizeCode_ = -1;
};

}  // namespace display
