// The MPEG-4 decoding of one reader of recordings (the live view, the
// export dialog, or the export worker): its own decoder, the group it holds
// with the bytes of its record, the frame it wants and the frame decoded
// last, and the bitmap file the frames are decoded into. It reads groups
// through a disk tool into a record of its own, so a held group is decoded
// only from the bytes read for it, whatever the tool reads for others in
// between; nothing of it is shared with another reader, so two contexts over
// two tools may decode on two threads at once.
//
// A decode reads the group at an address unless it is the one held (the
// same reader, drive or file, and address), hands the group's audio on by
// mode when it is read, and decodes the entries up to the wanted frame: on
// from the frame decoded last, or from the group's start when a group is
// entered, when the wanted frame is 0 or when it lies before the last one.
// Only groups of a size with a code are decoded, and no entry reaches the
// codec that would set it to another size than the group's: the frames from
// such an entry on are not shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display/Mpeg4Codec.h"
#include "display/Mpeg4Group.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4FrameDecoder.h"
#include "storage/records/RecTime.h"

class TNoxTool;

namespace display {

// One bitmap file of 720 x 576 at 24 bits: the largest frame a group may have.
inline constexpr size_t kBmpStreamBytes = 54 + 720 * 576 * 3;

// Who decodes, and where a group's audio goes when the group is read.
enum Mpeg4Mode : int {
    kMpeg4Display = 0,  // the live view: the audio to the player, the group's time to the caption
    kMpeg4Preview = 1,  // previews and picture exports: no audio
    kMpeg4Export = 2,   // the AVI export: the audio to the start of the tool's RecordBuffer
};

// What a display decode hands on.
struct Mpeg4DisplayHandOver {
    std::function<void(std::span<const uint8_t> audio)> playAudio;  // a group's audio part, when read
    std::function<void(const TRecTime& blockTime)> showTime;        // on every decode that holds a group
};

class Mpeg4DecodeContext final : public Mpeg4FrameDecoder {
public:
    // The recording file of a File Mode list position; none when it names no file.
    using FileOfEntry = std::function<std::optional<std::string>(int entry)>;

    explicit Mpeg4DecodeContext(TNoxTool& tool, std::unique_ptr<Mpeg4Codec> codec = makeTesselCodec());
    ~Mpeg4DecodeContext() override;
    Mpeg4DecodeContext(const Mpeg4DecodeContext&) = delete;
    Mpeg4DecodeContext& operator=(const Mpeg4DecodeContext&) = delete;

    void setFileOfEntry(FileOfEntry fileOfEntry) { fileOfEntry_ = std::move(fileOfEntry); }
    void setDisplayHandOver(Mpeg4DisplayHandOver handOver) { handOver_ = std::move(handOver); }

    // The group at the drive's sector, or at byte sector x 512 of the file.
    // Each returns the size code of the group (-1: the group cannot be read,
    // fails its checks, or its frames cannot be shown).
    int DecodeDiskMpeg4(int drive, uint32_t sector, int mode) override;
    int DecodeFileMpeg4(int entry, uint32_t sector, int mode) override;
    int decodeFileMpeg4(const std::string& path, uint32_t sector, int mode);

    // The frame of the held group the next decode shows; 0 starts the group over.
    void setMpeg4WantedFrame(int32_t frame) { Mpeg4WantedFrame_ = frame; }
    int32_t Mpeg4WantedFrame() const { return Mpeg4WantedFrame_; }
    int32_t Mpeg4LastFrame() const { return Mpeg4LastFrame_; }
    // The address of the held group; 0 when none is held.
    uint32_t Mpeg4Block() const { return held_ ? held_->key.address : 0; }
    int32_t Mpeg4Decoder() const { return Mpeg4Decoder_; }
    int PictureSizeCode() const { return PictureSizeCode_; }
    // The bitmap file of the frame decoded last: a 54-byte header and the rows bottom-up.
    std::span<const uint8_t> BmpStream() const { return BmpStream_; }
    // The record read last, whole: the held group's, or one that failed the
    // group's checks; empty after a read that failed.
    std::span<const uint8_t> Mpeg4BlockHeader() const override { return record_.bytes(); }
    // The record of the group held at the drive's sector, or at byte sector x
    // 512 of the file: read whole when the group was entered. Empty when
    // another group, or none, is held.
    std::span<const uint8_t> heldDiskRecord(int drive, uint32_t sector) const;
    std::span<const uint8_t> heldFileRecord(const std::string& path, uint32_t sector) const;

    // Releases the decoder; the next decode makes a new one.
    void releaseDecoder();

private:
    struct GroupKey {
        bool file = false;
        int drive = -1;
        std::string path = {};
        uint32_t address = 0;

        bool operator==(const GroupKey&) const = default;
    };
    struct HeldGroup {
        GroupKey key;
        Mpeg4Group group;
        int decodableEntries;      // the entries before the first that announces another size
        bool sizeRefused = false;  // the stream's own picture size is not the group's
    };

    // readRecord reads the group into record_ and returns the bytes read, or -1.
    int decode(const GroupKey& key, int mode, const std::function<int()>& readRecord);
    bool enter(const GroupKey& key, int mode, const std::function<int()>& readRecord);
    void handOverAudio(std::span<const uint8_t> audio, int mode);
    void decodeEntries(int first, int last);
    int decodableEntries(const GroupKey& key, const Mpeg4Group& group) const;
    int refuse();

    TNoxTool& tool_;
    std::unique_ptr<Mpeg4Codec> codec_;
    FileOfEntry fileOfEntry_;
    Mpeg4DisplayHandOver handOver_;
    std::optional<HeldGroup> held_;
    MemoryStream record_;
    std::vector<uint8_t> BmpStream_;
    int32_t Mpeg4Decoder_ = -1;
    int32_t Mpeg4WantedFrame_ = 0;
    int32_t Mpeg4LastFrame_ = 0;
    int PictureSizeCode_ = -1;
};

}  // namespace display
