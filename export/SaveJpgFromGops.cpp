// SaveJpgFromDiskGops and SaveJpgFromFileGops: every frame of every group of
// a range of an MPEG-4 recording as a JPEG file of its own, numbered from
// 000000 in a folder, 720 pixels wide and stamped with the group's time.
// A group header is no picture header, so each file opens as a JPEG with an
// APP0 segment over its first 64 bytes, which carry the two check bytes.
// Each file's number comes from its frame's place in the AVI export
// (PicturePlaces): a group lost leaves its frames' numbers free.
#include <QImage>

#include <algorithm>
#include <optional>
#include <string>

#include "export/ExporterFrame.h"
#include "export/PicturePlaces.h"
#include "export/JpgComposition.h"
#include "export/JpgSequenceOutput.h"
#include "export/Mpeg4Composition.h"
#include "export/Mpeg4GroupFrames.h"
#include "export/PictureTimeStamp.h"
#include "export/SaveJpgFromGops.h"
#include "export/SnapshotJpeg.h"
#include "storage/records/BlockRecords.h"

namespace exporting {
namespace {

constexpr int64_t kUnitSectors = records::kBlockSectors;

struct GopsJpgRules {
    bool fileMode;
    bool disableSaveWhileAsking;
};

constexpr GopsJpgRules kDiskRules{.fileMode = false, .disableSaveWhileAsking = true};
constexpr GopsJpgRules kFileRules{.fileMode = true, .disableSaveWhileAsking = false};

// The recording file the groups lie in; none on a disk.
std::optional<std::string> fileOf(const ExportJob& job, const GopsJpgRules& rules) {
    if (!rules.fileMode) return std::nullopt;
    return job.request.FileEntry ? job.request.FileEntry->FilePath : std::string();
}

class GopsJpgExport final : public UnitVisitor {
public:
    GopsJpgExport(ExporterFrame& frame, const GopsJpgRules& rules)
        : frame_(frame), rules_(rules), groups_(frame.reader(), fileOf(frame.job(), rules)), output_(frame) {}

    void run();

private:
    void work();
    void picture(const WalkItem& item) override;
    // A lost block held at most a block's worth of the largest groups, a
    // lost group the most frames a group holds.
    void unitLost(int64_t) override {
        places_.blockLost(int64_t(records::kMaxBlockItems) * records::kMaxMpeg4Frames);
    }
    void pictureLost(const WalkItem&) override { places_.blockLost(records::kMaxMpeg4Frames); }
    uint32_t unitDone(int64_t unit, uint32_t) override { return frame_.readNextUnitHeader(unit); }
    void saveFrame(const GroupFrame& decoded, uint32_t sector);

    ExporterFrame& frame_;
    const GopsJpgRules& rules_;
    Mpeg4GroupFrames groups_;
    JpgSequenceOutput output_;
    // The frames placed as the AVI export places them.
    PicturePlaces places_{true};
};

void GopsJpgExport::run() {
    output_.run(rules_.disableSaveWhileAsking, [this] { work(); });
}

void GopsJpgExport::work() {
    const ExportRange& range = frame_.range();
    const int64_t firstUnit = int64_t(range.StartBlock) * kUnitSectors;
    // A first block that cannot be read is lost like any other.
    frame_.reader().readBlockHeader(firstUnit);
    output_.createFolder();
    if (!frame_.walk(firstUnit, uint32_t(std::max(range.StartPicture, 0)), *this)) return;
    frame_.finishRange();
}

// A group that cannot be decoded gives no files; the numbering goes on
// without a gap. One that cannot be read whole is lost.
void GopsJpgExport::picture(const WalkItem& item) {
    const bool shown = groups_.decodeGroup(item.sector, display::kMpeg4Preview,
                                           [&](const GroupFrame& decoded) { saveFrame(decoded, item.sector); });
    if (shown || !groups_.lost()) return;
    frame_.noteLostPicture(item.sector, groups_.loss());
    pictureLost(item);
}

void GopsJpgExport::saveFrame(const GroupFrame& decoded, uint32_t sector) {
    const Mpeg4FrameFacts facts{
        .sizeCode = decoded.sizeCode,
        .recordFormat = frame_.reader().facts().RecordFormat,
        .selChannel = frame_.job().SelChannel,
        .muxType = frame_.job().request.MuxType,
    };
    const Composition composition = mpeg4JpgComposition(facts);
    QImage output(composition.canvas, QImage::Format_RGB32);
    renderComposition(
        composition, [&](int) -> const QImage& { return decoded.picture; }, output);
    if (frame_.job().OsdOn == 1)
        drawPictureTime(output, pictureTimeText(decoded.group, jpgTimeOrder(decoded.sizeCode)));
    const std::optional<TMpeg4Block> group = TMpeg4Block::read(decoded.group);
    const int framesPerSecond = group ? int(group->FrameRate) : 0;
    frame_.placeRangeStart(places_, framesOfGroup(decoded.group));
    places_.place(decoded.group, mpeg4FrameStep(decoded.sizeCode, framesPerSecond), mpeg4StreamRate(decoded.sizeCode));
    output_.writePicture(places_.number(), {}, output, SnapshotLead::JpegApp0);
    frame_.showProgressAt(sector);
}

}  // namespace

void SaveJpgFromDiskGops(ExporterFrame& frame) { GopsJpgExport(frame, kDiskRules).run(); }

void SaveJpgFromFileGops(ExporterFrame& frame) { GopsJpgExport(frame, kFileRules).run(); }

}  // namespace exporting
