// SaveJpgWideDisk: the pictures of one camera of a range of a wide-format
// recording as JPEG files numbered from 000000 in a folder, each kept behind
// the recorder's own picture header. The items name each picture's camera,
// so the chosen camera's pictures are picked by their items; every one of
// them in the range becomes a file. Pictures lost leave their numbers free:
// each file's number comes from its picture's frame in the wide AVI export,
// which its time value gives (PictureNumbers), counted in the camera's own
// pictures.
#include <QImage>

#include <algorithm>
#include <optional>
#include <string>

#include "export/ExportStop.h"
#include "export/ExporterFrame.h"
#include "export/JpgSequenceOutput.h"
#include "export/PicturePlaces.h"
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
    void unitLost(int64_t) override { numbers_.lost(); }
    // The item names the lost picture's camera: it is one of the files, and
    // when it is the first, the frames of those after it count from its time.
    void pictureLost(const WalkItem& item) override {
        numbers_.lost(1);
        if (!firstTime_) firstTime_ = items_.item(item.item).TimeMs;
    }
    int64_t numberOf(uint32_t k, int sizeCode);
    uint32_t unitDone(int64_t unit, uint32_t) override;
    QImage composedPicture(int sizeCode);

    ExporterFrame& frame_;
    WideBlockItems items_;
    JpgSequenceOutput output_;
    std::optional<WideTimeline> timeline_;  // from the first picture's time, at the AVI's rate
    std::optional<int32_t> firstTime_;      // of the camera's first picture lost
    PictureNumbers numbers_;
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
        const QImage composed = composedPicture(sizeCode);
        output_.writePicture(numberOf(item.item, sizeCode), frame_.reader().record(), composed,
                             SnapshotLead::Recorded);
    });
    if (decoded) frame_.showProgressAt(item.sector);
}

// The number of the file of item k's picture, which the wide AVI export
// places at the frame its time gives. Until files written one after the
// other tell how many frames lie between two, the interval to the camera's
// next picture the header lists does.
int64_t WideJpgExport::numberOf(uint32_t k, int sizeCode) {
    const int32_t timeMs = items_.item(k).TimeMs;
    const int rate = wideAviRate(sizeCode);
    if (!timeline_) timeline_.emplace(frame_.wideFirstTime(firstTime_, timeMs), rate, 1);
    const std::optional<int32_t> next = items_.nextTimeOfCamera(k);
    const double frames = next && *next > timeMs ? double(int64_t(*next) - timeMs) * rate / 1000.0 : 0.0;
    return numbers_.numberAt(timeline_->framePosition(timeMs), frames);
}

// Every later unit is walked from its first item.
uint32_t WideJpgExport::unitDone(int64_t unit, uint32_t) {
    items_.readHeader(unit + kUnitSectors);
    return 0;
}

// The size code's part scaled to its size, or the picture as decoded for a
// code the table does not name; the time month first when the overlay is on.
QImage WideJpgExport::composedPicture(int sizeCode) {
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
    return output;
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
