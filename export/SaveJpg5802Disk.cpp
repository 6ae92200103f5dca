// SaveJpg5802Disk: one camera of a range of a 5802 recording as JPEG files
// numbered from 000000 in a folder, one from each stream header that lists a
// picture of the camera, each numbered by its place among the camera's
// pictures, so that a picture or header lost leaves its number free. Each
// picture is recomposed to the size the recorder's tools show it at and kept
// behind the recorder's own picture header; a picture of a size they have no
// composition for is saved as recorded.
#include <QImage>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "export/CameraPictures5802.h"
#include "export/Composition.h"
#include "export/ExportStop.h"
#include "export/ExporterFrame.h"
#include "export/Exporters5802.h"
#include "export/JpgComposition.h"
#include "export/JpgSequenceOutput.h"
#include "export/PictureTimeStamp.h"
#include "export/RecordPictures.h"
#include "export/SnapshotJpeg.h"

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

class Jpg5802Export final : public CameraPictures5802::Visitor {
public:
    explicit Jpg5802Export(ExporterFrame& frame) : frame_(frame), output_(frame) {}

    void run();

private:
    void work(const TEntryRow5802& entry);
    bool picture(const PicturePlace5802& place, int sizeCode, uint32_t sector) override;
    QImage composedPicture(RecordPictures& pictures, int sizeCode);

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
    CameraPictures5802 pictures(frame_, entry);
    if (pictures.walk(*this)) frame_.finishRange();
}

// The record is decoded whatever its size, and takes the number of its place.
bool Jpg5802Export::picture(const PicturePlace5802& place, int sizeCode, uint32_t sector) {
    ExportReader& reader = frame_.reader();
    return frame_.decodes(sector, [&] {
        RecordPictures pictures(reader.record());
        pictures.picture(1);
        output_.writePicture(place.number, reader.record(), composedPicture(pictures, sizeCode),
                             SnapshotLead::Recorded);
    });
}

// The new picture with the recording time when the overlay is on; nothing
// for a size without a composition.
QImage Jpg5802Export::composedPicture(RecordPictures& pictures, int sizeCode) {
    const Composition5802* c = compositionOf(sizeCode);
    if (c == nullptr) return {};
    QImage output(c->output, QImage::Format_RGB32);
    renderComposition(
        Composition{c->canvas, {{.picture = 1, .from = c->from, .to = c->to}}},
        [&](int k) -> const QImage& { return pictures.picture(k); }, output);
    if (frame_.job().OsdOn == 1)
        drawPictureTime(output, pictureTimeText(frame_.reader().record(), jpgTimeOrder(sizeCode)));
    return output;
}

}  // namespace

void SaveJpg5802Disk(ExporterFrame& frame) { Jpg5802Export(frame).run(); }

}  // namespace exporting
