// The frames of an MPEG-4 recording as the MPEG-4 walk takes them: each group
// read through the worker's own disk tool into a record of its own and
// decoded frame by frame through the worker's own decode context, never the
// live view's. A context made for the export holds no group, so every group
// of the range is read, the first one too, and in the export mode the
// context keeps each one's sound when it takes the group.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "display/Mpeg4DecodeContext.h"
#include "export/reading/ExportReader.h"
#include "storage/MemoryStream.h"
#include "storage/records/Mpeg4Block.h"

namespace exporting {

// The AVI stream of an MPEG-4 recording: 30 frames a second for the NTSC
// sizes (4, 9), 25 for the PAL sizes (6, 10).
bool isPalMpeg4Size(int sizeCode);
int mpeg4StreamRate(int sizeCode);
// The frames of that stream a recorded frame stands for. A rate byte of 0
// says nothing of the rate: every frame takes the next one, as a rate above
// the stream's does, so two frames never share an index.
int mpeg4FrameStep(int sizeCode, int framesPerSecond);

// The frames a group record holds, as its header counts them; at least one.
int64_t framesOfGroup(std::span<const uint8_t> group);

struct GroupFrame {
    int sizeCode;                    // 4, 6, 9 or 10
    bool first;                      // the group's first frame
    const QImage& picture;           // rows from the top
    std::span<const uint8_t> group;  // the group record as read, from its header
};

class Mpeg4GroupFrames {
public:
    // The groups lie where the reader reads: in its recording file (File
    // Mode), or on its disk.
    explicit Mpeg4GroupFrames(ExportReader& reader);

    // Decodes frames 1 to N of the group at the sector in the mode
    // (display::kMpeg4Preview or display::kMpeg4Export) and hands each on.
    // False when the group cannot be read or a frame not shown: nothing more
    // of the group is handed on.
    bool decodeGroup(uint32_t sector, int mode, const std::function<void(const GroupFrame&)>& onFrame);
    // The frames of the group decodeGroup gave up on last that are lost: the
    // decoder could not make the first of them from the group's own data (it
    // refused an entry up to that frame or used none of it, or the entry
    // lies over sectors that read as zeros, as an imager leaves those it
    // could not read), and every frame after it is decoded on it. None when
    // the group gave up for another reason.
    struct LostFrames {
        int first;                       // 1 to N
        int count;                       // to the group's last
        int sizeCode;                    // the group's: 4, 6, 9 or 10
        std::span<const uint8_t> group;  // the group record as read, until the next decode
    };
    std::optional<LostFrames> lostFrames() const { return lostFrames_; }
    // The group decodeGroup gave up on last is lost rather than bad: the
    // disk or file refused its sectors or ends before them, its first
    // sector carries no group tag, or its header claims a size no group
    // has, so it could not be read whole.
    PictureLoss loss() const { return loss_; }
    bool lost() const { return loss_ != PictureLoss::None; }

    // The sound the export mode kept of the group just read; empty when it
    // has none.
    std::span<const uint8_t> groupAudio() const;
    // That sound lies over sectors of the group that read as zeros: it is
    // not the sound recorded.
    bool audioLost() const;

    // The header of the group at the sector, from its first sector alone;
    // none when it cannot be read or carries no group tag.
    std::optional<TMpeg4Block> readGroupHeader(uint32_t sector);

private:
    int decode(uint32_t sector, int mode);
    // Why the group at the sector, whose first frame was not shown, did not
    // reach the export, by the reads since the watch began and its header.
    PictureLoss lossAt(uint32_t sector, const ReadWatch& watch);

    // Whether the frame just shown, of the group the context holds, is one
    // the decoder made from the group's own data.
    bool frameMade(int frame);

    ExportReader& reader_;
    display::Mpeg4DecodeContext context_;
    MemoryStream record_;  // the group read last, as read
    QImage picture_;
    PictureLoss loss_ = PictureLoss::None;
    std::optional<LostFrames> lostFrames_;
    int firstEntryOverZeros_ = 0;  // of the group held, past its last entry when none
};

}  // namespace exporting
