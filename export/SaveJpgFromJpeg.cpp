// SaveJpgFromDisk and SaveJpgFromFile: every picture of a range of a JPEG
// recording as a JPEG file of its own, numbered from 000001 in a folder,
// composed the way the operator views the recording and kept behind the
// recorder's own picture header. With a multiplexer only the chosen
// camera's pictures become files, numbered on without gaps. Pictures lost
// leave their numbers free: each file's number comes from its picture's
// place in the AVI export (PicturePlaces), counted in the chosen camera's
// own pictures.
#include <QImage>

#include <string>

#include "export/ExporterFrame.h"
#include "export/Exporters.h"
#include "export/FrameStepTables.h"
#include "export/PicturePlaces.h"
#include "export/JpgComposition.h"
#include "export/JpgSequenceOutput.h"
#include "export/RecordPictures.h"
#include "export/SnapshotJpeg.h"
#include "storage/records/BlockRecords.h"

namespace exporting {
namespace {

constexpr int64_t kUnitSectors = records::kBlockSectors;

constexpr int32_t kFirstFileNumber = 1;

struct JpgTwinRules {
    bool fileMode;
    bool disableSaveWhileAsking;
};

constexpr JpgTwinRules kDiskRules{.fileMode = false, .disableSaveWhileAsking = true};
constexpr JpgTwinRules kFileRules{.fileMode = true, .disableSaveWhileAsking = false};

class JpgExport final : public UnitVisitor {
public:
    JpgExport(ExporterFrame& frame, const JpgTwinRules& rules)
        : frame_(frame),
          rules_(rules),
          output_(frame, kFirstFileNumber),
          places_(frame.job().request.MuxType == 0) {}

    void run();

private:
    void work();
    void picture(const WalkItem& item) override;
    void unitLost(int64_t) override;
    void pictureLost(const WalkItem&) override;
    uint32_t unitDone(int64_t unit, uint32_t) override { return frame_.readNextUnitHeader(unit); }
    void place(int sizeCode);
    QImage composedPicture(RecordPictures& pictures, int sizeCode);

    ExporterFrame& frame_;
    const JpgTwinRules& rules_;
    JpgSequenceOutput output_;
    // The pictures placed as the AVI export's frames of the same pictures.
    PicturePlaces places_;
    int streamRate_ = 0;  // of the AVI export, from the first picture read
};

void JpgExport::run() {
    frame_.clearTelemetry();
    output_.run(rules_.disableSaveWhileAsking, [this] { work(); });
}

void JpgExport::work() {
    const ExportRange& range = frame_.range();
    const int64_t firstUnit = int64_t(range.StartBlock) * kUnitSectors;
    ExportReader& reader = frame_.reader();
    // A first block that cannot be read is lost like any other.
    reader.readBlockHeader(firstUnit);
    output_.createFolder();
    // A range from a block's start begins at its first picture, after its
    // audio part.
    const uint32_t firstItem = uint32_t(std::max(range.StartPicture, reader.audioPartFirst() ? 1 : 0));
    if (!frame_.walk(firstUnit, firstItem, *this)) return;
    frame_.finishRange();
}

void JpgExport::picture(const WalkItem& item) {
    ExportReader& reader = frame_.reader();
    const int sizeCode = reader.readPicture(item.sector);
    frame_.readPictureGps();
    if (sizeCode == -1) {
        frame_.skipUnreadable(item.sector);
        if (reader.pictureLost())
            pictureLost(item);
        else
            places_.pictureSkipped();
        return;
    }
    place(sizeCode);
    const bool decoded = frame_.decodes(item.sector, [&] {
        RecordPictures pictures(reader.record());
        if (!frame_.isChosenCamera(pictures.picture(1))) return;
        output_.writePicture(places_.number(), reader.record(), composedPicture(pictures, sizeCode),
                             SnapshotLead::Recorded);
    });
    if (decoded) frame_.showProgressAt(item.sector);
}

// A lost block's pictures keep their slots, as many as it still holds.
void JpgExport::unitLost(int64_t unit) { frame_.placeLostUnit(places_, unit); }

// A lost picture keeps its slot, and its number when it was one of the files.
void JpgExport::pictureLost(const WalkItem&) { places_.pictureLost(); }

// The picture just read takes its place among the frames of the AVI
// export, at the AVI stream's rate, whatever camera it is of.
void JpgExport::place(int sizeCode) {
    const TRecordingFacts& recording = frame_.reader().facts();
    if (streamRate_ == 0) {
        const FrameStepRow* row = frameStepRow(sizeCode, takesFrameRows(recording));
        if (row != nullptr) streamRate_ = row->streamRate;
    }
    const int step = frameStep(sizeCode, takesFrameRows(recording), recording.PictureRateTable,
                               recording.PictureRateIndex);
    frame_.placeRangeStart(places_);
    places_.place(frame_.reader().record(), step, streamRate_);
}

// The new picture, or nothing where no composition names the size.
QImage JpgExport::composedPicture(RecordPictures& pictures, int sizeCode) {
    const TRecordingFacts& recording = frame_.reader().facts();
    const JpgPictureFacts facts{
        .sizeCode = sizeCode,
        .recordFormat = recording.RecordFormat,
        .pictureModeFlag = recording.PictureModeFlag,
        .selChannel = frame_.job().SelChannel,
        .muxType = frame_.job().request.MuxType,
        .fileMode = rules_.fileMode,
    };
    const std::optional<Composition> composition = jpgComposition(facts);
    if (!composition) return {};
    QImage output(composition->canvas, QImage::Format_RGB32);
    renderComposition(
        *composition, [&](int k) -> const QImage& { return pictures.picture(k); }, output);
    if (frame_.job().OsdOn == 1) frame_.drawOverlay(output, jpgTimeOrder(sizeCode));
    return output;
}

}  // namespace

void SaveJpgFromDisk(ExporterFrame& frame) { JpgExport(frame, kDiskRules).run(); }

void SaveJpgFromFile(ExporterFrame& frame) { JpgExport(frame, kFileRules).run(); }

}  // namespace exporting
