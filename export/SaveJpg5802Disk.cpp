// SaveJpg5802Disk: one camera of a range of a 5802 recording as JPEG files
// numbered from 000000 in a folder, one from each stream header that lists a
// picture of the camera. Each picture is recomposed to the size the
// recorder's tools show it at and kept behind the recorder's own picture
// header; a picture of a size they have no composition for is saved as
// recorded.
#include <QImage>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "display/JpegPicture.h"
#include "export/Composition.h"
#include "export/ExportStop.h"
#include "export/ExporterFrame.h"
#include "export/Exporters5802.h"
#include "export/JpgComposition.h"
#include "export/JpgSequenceOutput.h"
#include "export/PictureTimeStamp.h"
#include "export/RecordPictures.h"
#include "export/SnapshotJpeg.h"
#include "export/StreamChain5802.h"

namespace exporting {
namespace {

// The picture of a size code: a part of the decoded picture scaled into a
// canvas, which is then scaled to the output.
struct Composition5802 {
    int sizeCode;
    QRect from;
    QRect to;
    QSize canvas;
    QSize output;
};

// 704-column NTSC pictures are widened to 720 columns with black, their 240
// lines doubled and cut to 448, and the result narrowed back to 704 columns.
// A picture shorter than the part asked for leaves the rest of it black.
const std::array<Composition5802, 5> kCompositions = {{
    {.sizeCode = 3,
     .from = edges(0, 0, 352, 240),
     .to = edges(0, 0, 352, 240),
     .canvas = {352, 240},
     .output = {352, 240}},
    {.sizeCode = 12,
     .from = edges(0, 0, 720, 224),
     .to = edges(0, 0, 720, 480),
     .canvas = {720, 480},
     .output = {720, 480}},
    {.sizeCode = 17,
     .from = edges(0, 0, 704, 272),
     .to = edges(0, 0, 720, 544),
     .canvas = {720, 544},
     .output = {720, 544}},
    {.sizeCode = 6,
     .from = edges(0, 0, 720, 288),
     .to = edges(0, 0, 720, 576),
     .canvas = {720, 544},
     .output = {720, 544}},
    {.sizeCode = 18,
     .from = edges(0, 0, 704, 240),
     .to = edges(0, 0, 704, 480),
     .canvas = {720, 448},
     .output = {704, 448}},
}};

const Composition5802* compositionOf(int sizeCode) {
    for (const Composition5802& c : kCompositions)
        if (c.sizeCode == sizeCode) return &c;
    return nullptr;
}

class Jpg5802Export {
public:
    explicit Jpg5802Export(ExporterFrame& frame) : frame_(frame), output_(frame) {}

    void run();

private:
    void work(const TEntryRow5802& entry);
    void walk(const TEntryRow5802& entry);
    void picture(const TBlockHeader5802& header);
    std::vector<uint8_t> composedJpeg(RecordPictures& pictures, int sizeCode);

    ExporterFrame& frame_;
    JpgSequenceOutput output_;
};

void Jpg5802Export::run() {
    const std::optional<TEntryRow5802>& entry = frame_.job().request.Entry5802;
    output_.run(false, [&] {
        if (!entry) throw ExportStop{kStartHeaderUnreadable};
        work(*entry);
    });
}

// The range is the dialog's when Save was pressed, in stream headers from
// the recording's first. It begins with its start's own header, and every
// later header is the one its predecessor names, up to the end's.
void Jpg5802Export::work(const TEntryRow5802& entry) {
    output_.createFolder();
    walk(entry);
    if (frame_.result() != kExportCancelled) frame_.finishRange();
}

// Pictures are numbered one on from the file before, but after headers that
// were lost by their running numbers, one a header, so that the gap in the
// names shows the loss.
void Jpg5802Export::walk(const TEntryRow5802& entry) {
    const ExportRange& range = frame_.range();
    const int32_t start = std::max(range.StartPosition, 0);
    const int32_t end = range.EndPosition;
    if (end < start) return;
    StreamChain5802 chain(frame_.reader().nox(), frame_.reader().disk(), entry, uint32_t(start), uint32_t(end));
    if (chain.start()) {
        const uint64_t span = uint64_t(end - start) + 1;
        do {
            noteLostHeaders(frame_, chain.lostBefore());
            output_.skipNumbers(int32_t(chain.lostBefore().count));
            frame_.setProgress(int(std::min<uint64_t>(chain.indexInRange(), span) * 100 / span));
            if (frame_.stopWhenTerminated()) return;
            picture(chain.header());
        } while (chain.advance());
    }
    noteLostHeaders(frame_, chain.lostAfter());
}

// The record is decoded whatever its size; one that cannot be read or
// decoded gives no file.
void Jpg5802Export::picture(const TBlockHeader5802& header) {
    const std::optional<uint32_t> sector = cameraPictureSector(header, frame_.job().SelChannel);
    if (!sector) return;
    ExportReader& reader = frame_.reader();
    const int sizeCode = reader.readPicture(*sector);
    if (sizeCode == -1) {
        frame_.skipUnreadable(*sector);
        return;
    }
    frame_.decodes(*sector, [&] {
        RecordPictures pictures(reader.record());
        pictures.picture(1);
        output_.writeNext(
            assembleSnapshotJpeg(reader.record(), composedJpeg(pictures, sizeCode), SnapshotLead::Recorded));
    });
}

// The new picture with the recording time when the overlay is on; nothing
// for a size without a composition.
std::vector<uint8_t> Jpg5802Export::composedJpeg(RecordPictures& pictures, int sizeCode) {
    const Composition5802* c = compositionOf(sizeCode);
    if (c == nullptr) return {};
    QImage output(c->output, QImage::Format_RGB32);
    renderComposition(
        Composition{c->canvas, {{.picture = 1, .from = c->from, .to = c->to}}},
        [&](int k) -> const QImage& { return pictures.picture(k); }, output);
    if (frame_.job().OsdOn == 1)
        drawPictureTime(output, pictureTimeText(frame_.reader().record(), jpgTimeOrder(sizeCode)));
    return display::JpegPicture::encode(output);
}

}  // namespace

void SaveJpg5802Disk(ExporterFrame& frame) { Jpg5802Export(frame).run(); }

}  // namespace exporting
