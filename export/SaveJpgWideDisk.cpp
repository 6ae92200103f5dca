// SaveJpgWideDisk: the pictures of one camera of a range of a wide-format
// recording as JPEG files numbered from 000000 in a folder, each kept behind
// the recorder's own picture header. The items name each picture's camera,
// so the chosen camera's pictures are picked by their items; every one of
// them in the range becomes a file. Pictures lost leave their numbers free:
// the first picture after a loss takes the number its place in the wide AVI
// export gives, counted in the camera's pictures before the loss.
#include <QImage>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "display/JpegPicture.h"
#include "export/ExportStop.h"
#include "export/ExporterFrame.h"
#include "export/JpgSequenceOutput.h"
#include "export/PictureTimeStamp.h"
#include "export/RecordPictures.h"
#include "export/SnapshotJpeg.h"
#include "export/WideBlockItems.h"
#include "export/WideComposition.h"
#include "export/WideDiskExporters.h"
#include "export/WideTimeline.h"
#include "platform/Trace.h"

namespace exporting {
namespace {

constexpr int64_t kUnitSectors = records::kBlockSectors;
constexpr int kMonthFirst = 1;

// The numbers the camera's pictures skip after a loss. The wide AVI places
// each picture by its time value, so the pictures a loss took are the
// frames between the pictures on either side of it, counted in the frames
// a picture took on average before it. With fewer than two pictures before
// the loss there is no such average: only the pictures known lost count.
class NumbersAfterLoss {
public:
    void pictureLost() { ++knownLost_; }
    void blockLost() { lost_ = true; }

    // The numbers to leave free before the picture of the time and size
    // code, which is written next.
    int64_t skipBefore(int32_t timeMs, int sizeCode) {
        if (!timeline_) timeline_.emplace(timeMs, wideAviRate(sizeCode), 1);
        const int64_t position = timeline_->framePosition(timeMs);
        int64_t skip = knownLost_;
        if ((lost_ || knownLost_ > 0) && placed_ >= 2 && lastPosition_ > 0) {
            const int64_t gapPictures = ((position - lastPosition_) * (placed_ - 1) * 2 + lastPosition_) /
                                        (2 * lastPosition_);  // rounded to the nearest picture
            skip = std::max(skip, gapPictures - 1);
        }
        lost_ = false;
        knownLost_ = 0;
        ++placed_;
        lastPosition_ = position;
        return skip;
    }

private:
    std::optional<WideTimeline> timeline_;  // from the first written picture, at the AVI's rate
    int64_t placed_ = 0;
    int64_t lastPosition_ = 0;  // the first picture's is 0
    int64_t knownLost_ = 0;
    bool lost_ = false;
};

class WideJpgExport final : public UnitVisitor {
public:
    explicit WideJpgExport(ExporterFrame& frame) : frame_(frame), items_(frame.reader()), output_(frame) {}

    void run();

private:
    void work();
    void picture(const WalkItem& item) override;
    bool takesItem(const WalkItem& item) const override {
        return items_.isPictureOf(item.item, frame_.job().SelChannel);
    }
    void unitLost(int64_t) override { afterLoss_.blockLost(); }
    void pictureLost(const WalkItem&) override { afterLoss_.pictureLost(); }
    uint32_t unitDone(int64_t unit, uint32_t) override;
    std::vector<uint8_t> composedJpeg(int sizeCode);

    ExporterFrame& frame_;
    WideBlockItems items_;
    JpgSequenceOutput output_;
    NumbersAfterLoss afterLoss_;
};

void WideJpgExport::run() {
    output_.run(false, [this] { work(); });
}

void WideJpgExport::work() {
    const ExportRange& range = frame_.range();
    const int64_t firstUnit = int64_t(range.StartBlock) * kUnitSectors;
    items_.readHeader(firstUnit);
    output_.createFolder();
    if (!frame_.walk(firstUnit, uint32_t(std::max(range.StartPicture, 0)), *this, items_)) return;
    frame_.finishRange();
}

void WideJpgExport::picture(const WalkItem& item) {
    const bool chosen = int(items_.item(item.item).Channel) + 1 == frame_.job().SelChannel;
    const int sizeCode = frame_.reader().readPicture(item.sector);
    if (sizeCode == -1) {
        // Only the chosen camera's pictures are the export's to lose.
        if (!takesItem(item)) return;
        frame_.skipUnreadable(item.sector);
        if (frame_.reader().pictureLost()) pictureLost(item);
        return;
    }
    if (!chosen) return;
    const bool decoded = frame_.decodes(item.sector, [&] {
        const std::vector<uint8_t> composed = composedJpeg(sizeCode);
        output_.skipNumbers(afterLoss_.skipBefore(items_.item(item.item).TimeMs, sizeCode));
        output_.writeNext(
            assembleSnapshotJpeg(frame_.reader().record(), composed, SnapshotLead::Recorded));
    });
    if (decoded) frame_.showProgressAt(item.sector);
}

// Every later unit is walked from its first item.
uint32_t WideJpgExport::unitDone(int64_t unit, uint32_t) {
    items_.readHeader(unit + kUnitSectors);
    return 0;
}

// The size code's part scaled to its size, or the picture as decoded for a
// code the table does not name; the time month first when the overlay is on.
std::vector<uint8_t> WideJpgExport::composedJpeg(int sizeCode) {
    const std::span<const uint8_t> record = frame_.reader().record();
    RecordPictures pictures(record);
    const std::optional<Composition> composition = wideJpgComposition(sizeCode);
    QImage output;
    if (composition) {
        output = QImage(composition->canvas, QImage::Format_RGB32);
        renderComposition(
            *composition, [&](int k) -> const QImage& { return pictures.picture(k); }, output);
    } else {
        output = pictures.picture(1).convertToFormat(QImage::Format_RGB32);
    }
    if (frame_.job().OsdOn == 1) drawPictureTime(output, pictureTimeText(record, kMonthFirst));
    return display::JpegPicture::encode(output);
}

}  // namespace

void SaveJpgWideDisk(ExporterFrame& frame) {
    if (!hasWideBlocks(frame.job())) {
        platform::trace("SaveJpgWideDisk: no recording of wide blocks to export\n");
        return;
    }
    WideJpgExport(frame).run();
}

}  // namespace exporting
