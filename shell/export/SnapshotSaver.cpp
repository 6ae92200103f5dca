// The snapshot of the picture on show. The file is written beside its final
// name and renamed over it only once whole, so a failed save leaves any old
// file as it was.
#include "shell/export/SnapshotSaver.h"

#include <QFileInfo>
#include <QSaveFile>

#include <utility>

#include "display/JpegChannelView.h"
#include "display/JpegPicture.h"
#include "display/Mpeg4FrameView.h"
#include "display/PictorImage.h"
#include "export/SnapshotJpeg.h"
#include "platform/FolderEntries.h"
#include "shell/SaveFileDialog.h"
#include "shell/common/MessageTexts.h"
#include "shell/export/SnapshotComposer.h"
#include "storage/records/ByteReader.h"
#include "storage/records/Mpeg4Block.h"
#include "storage/records/PictureRecord.h"
#include "ui/ClassLibraryError.h"
#include "ui/MessageBoxes.h"

namespace shell {

namespace {

// Byte offsets in the bitmap file where the frame's width and height are read as little-endian
// 32-bit values, as the BMP file header lays them out.
constexpr size_t kBitmapWidthByte = 18;
constexpr size_t kBitmapHeightByte = 22;

// The frame in a bitmap file as the display left it, rows top-down; null
// unless the file holds a whole 24-bit frame.
QImage bitmapFilePicture(std::span<const uint8_t> stream) {
    const records::ByteReader r(stream);
    const auto width = r.u32le(kBitmapWidthByte);
    const auto height = r.u32le(kBitmapHeightByte);
    // A stream too short to hold either field, a zero side or a frame over 720×576 gives a null
    // picture; e.g. 704×480 passes, 800×600 does not.
    if (!width || !height || *width == 0 || *height == 0 || *width > 720 || *height > 576) return QImage();
    const QImage bottomUp = display::wrapBmpStream(stream, QSize(int(*width), int(*height)));
    // The bitmap's rows are stored bottom-up; flipping vertically gives the top-down frame that
    // ShotSources::mpeg4Frame expects.
    return bottomUp.isNull() ? QImage() : bottomUp.mirrored(false, true);
}

// The folder a save dialog starts in: the setting while it is a folder we may write to.
QString usableFolder(const QString& folder, const QString& fallback) {
    // The check takes the folder in the local 8-bit file-name encoding.
    return platform::isWritableFolder(QFile::encodeName(folder).toStdString()) ? folder : fallback;
}

void saveReplacing(const QString& path, const std::vector<uint8_t>& bytes) {
    // Failing to open, a short write or a failed commit all throw with the path and Qt's error
    // text; without a commit the temporary file is dropped and the target stays untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.commit()) {
        throw ui::ClassLibraryError("Cannot create file \"" + path.toStdString() + "\". " +
                                    file.errorString().toStdString());
    }
}

}  // namespace

SnapshotSaver::SnapshotSaver(Site site) : site_(std::move(site)) {}

void SnapshotSaver::save() {
    const std::optional<ShownPicture> shown = site_.shownPicture();
    // No record read means only an information box: no dialog and no number used.
    if (!shown) {
        ui::showQuillonBox(messageText(MessageText::DataReadError), ui::MessageIcon::Information);
        return;
    }
    // A copy of its own: the save dialog's event loop may run a redraw, which reads anew.
    const std::vector<uint8_t> record(shown->record.begin(), shown->record.end());
    // The same number names the default file and, once the save goes ahead, ShotNumber moves past
    // it.
    const int32_t number = snapshotNumber(site_.exportState.ShotNumber);
    // Written back, so a setting that cannot be written to is replaced by the start folder even if
    // the dialog is cancelled.
    site_.exportState.ShotDir = usableFolder(site_.exportState.ShotDir, site_.window.StartDir);
    const QString chosen = chooseSaveFile(site_.parent, {.startFolder = site_.exportState.ShotDir,
                                                         .defaultName = snapshotDefaultName(record, number),
                                                         .filter = QStringLiteral("JPEG files (*.jpg)")});
    if (chosen.isEmpty()) return;
    const QString path = snapshotFileName(chosen);
    // An existing file is replaced only after the operator answers Yes.
    if (QFileInfo::exists(path) && ui::showMessageDialog(messageText(MessageText::FileNameExists),
                                                         ui::MessageIcon::Warning, ui::Yes | ui::No) != ui::Yes) {
        return;
    }
    // Advanced before the file is made, so the number is used up even when the recording makes no
    // snapshot or the write throws.
    site_.exportState.ShotNumber = number + 1;
    const std::optional<std::vector<uint8_t>> file = snapshotFile(record, shown->sizeCode);
    if (!file) return;
    saveReplacing(path, *file);
    // Reached only after a successful write, since saveReplacing throws otherwise.
    site_.exportState.ShotDir = QFileInfo(path).absolutePath();
}

std::optional<std::vector<uint8_t>> SnapshotSaver::snapshotFile(std::span<const uint8_t> record, int sizeCode) {
    const records::ByteReader header(record);
    // Header fields the record is too short to hold default to 0, so such a record plans with
    // layout 0 and an empty MPEG-4 size.
    const ShotChoice choice{
        .muxType = site_.view.shownMuxType(),
        .selChannel = site_.view.SelChannel,
        .recordFormat = site_.recording.RecordFormat,
        .pictureModeFlag = site_.recording.PictureModeFlag,
        .sizeCode = sizeCode,
        .splitLayout = header.field<&TPictureRecord::SplitLayout>().value_or(0),
        .mpeg4Frame =
            QSize(header.field<&TMpeg4Block::Width>().value_or(0), header.field<&TMpeg4Block::Height>().value_or(0))};
    const std::optional<ShotPlan> plan = site_.exportFamily().planSnapshot(choice);
    if (!plan) return std::nullopt;

    // The lambda copies the span, which points into the caller's local vector; that vector
    // outlives composeSnapshot. Picture 0 decodes the record as stored; 1..4 selects that picture
    // first.
    const ShotSources sources{
        .record = [record](int picture) {
            return picture == 0 ? display::decodeWithPictor(record)
                                : display::decodeWithPictor(display::withPictureSelected(record, picture));
        },
        .channelBitmaps = &site_.view.ChannelBitmaps,
        .splitBitmap = &site_.view.SplitBitmap,
        .mpeg4Frame = plan->lead == exporting::SnapshotLead::JpegApp0 ? bitmapFilePicture(site_.mpeg4.BmpStream())
                                                                      : QImage()};
    // Only an OsdOn of exactly 1 turns the texts on.
    const ShotTexts texts{.osdOn = site_.view.OsdOn == 1,
                          .timeText = site_.timeText(),
                          .titles = &site_.view.ChannelTitles,
                          .overlay = site_.overlay(),
                          .font = savedPictureFont()};
    const QImage picture = composeSnapshot(*plan, sources, texts);
    // The composed picture is encoded and joined to the record by the plan's lead.
    return exporting::assembleSnapshotJpeg(record, display::JpegPicture::encode(picture), plan->lead);
}

}  // namespace shell
