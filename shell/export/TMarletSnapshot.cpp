// The snapshot button of the main form: the picture on show read again,
// composed afresh for its recording and camera, encoded and saved behind the
// recorder's own header. The file is written beside its final name and
// renamed over it only once whole, so a failed save leaves any old file as it was.
#include <QFileInfo>
#include <QRadioButton>
#include <QSaveFile>

#include "display/JpegChannelView.h"
#include "display/JpegPicture.h"
#include "display/Mpeg4FrameView.h"
#include "display/PictorImage.h"
#include "export/SnapshotJpeg.h"
#include "platform/FolderEntries.h"
#include "shell/SaveFileDialog.h"
#include "shell/TMarlet.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "shell/export/SnapshotComposer.h"
#include "storage/MemoryStream.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "ui/ClassLibraryError.h"
#include "ui/MessageBoxes.h"

namespace {

// Byte offsets read from the shown record. The split-layout byte is taken only when the record is
// longer than 48 bytes and is 0 otherwise. The MPEG-4 width and height are little-endian 16-bit
// values that fall back to 0 when they cannot be read.
constexpr size_t kSplitLayoutByte = 48;
constexpr size_t kMpeg4WidthByte = 180;
constexpr size_t kMpeg4HeightByte = 182;
// Width and height are read as little-endian 32-bit values from the bitmap stream that the MPEG-4
// view keeps.
constexpr size_t kBitmapWidthByte = 18;
constexpr size_t kBitmapHeightByte = 22;

// The frame in a bitmap file as the display left it, rows top-down; null
// unless the file holds a whole 24-bit frame.
QImage bitmapFilePicture(std::span<const uint8_t> stream) {
    const records::ByteReader r(stream);
    const auto width = r.u32le(kBitmapWidthByte);
    const auto height = r.u32le(kBitmapHeightByte);
    // An unreadable or zero size gives a null image, as does any frame wider than 720 or taller
    // than 576. For example, 704×480 passes, but 800×600 gives a null image.
    if (!width || !height || *width == 0 || *height == 0 || *width > 720 || *height > 576) return QImage();
    const QImage bottomUp = display::wrapBmpStream(stream, QSize(int(*width), int(*height)));
    // The wrapped rows run bottom-up, so a vertical mirror turns them top-down. A null wrap stays
    // null.
    return bottomUp.isNull() ? QImage() : bottomUp.mirrored(false, true);
}

// The folder a save dialog starts in: the setting while it is a folder we may write to.
QString usableFolder(const QString& folder, const QString& fallback) {
    // The folder name is converted to the local 8-bit file-name encoding before the writability
    // check.
    return platform::isWritableFolder(QFile::encodeName(folder).toStdString()) ? folder : fallback;
}

// QSaveFile writes to a temporary file and renames it only on commit. A failed open, a short write
// or a failed commit therefore throws before any existing file at the path is replaced. The error
// names the path and QSaveFile's error text.
void saveReplacing(const QString& path, const std::vector<uint8_t>& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.commit()) {
        throw ui::ClassLibraryError("Cannot create file \"" + path.toStdString() + "\". " +
                                    file.errorString().toStdString());
    }
}

}  // namespace

void TMarlet::btnShotMouseDown(QObject*) { btnShot->loadFace(shell::SkinFace::SnapshotPressed); }

void TMarlet::btnShotMouseUp(QObject*) {
    // The destructor puts back the released face on every exit, including the early returns and
    // the exception from saveReplacing.
    struct ReleasedFace {
        TMarlet& form;
        ~ReleasedFace() { form.btnShot->loadFace(shell::SkinFace::Snapshot); }
    } releasedFace{*this};
    PlayToPause();

    MemoryStream stream;
    // A missing size code means the read failed or gave no bytes. For MPEG-4 the code is -1 rather
    // than missing.
    const std::optional<int> sizeCode = readShownRecord(stream);
    if (!sizeCode) {
        ui::showQuillonBox(shell::messageText(shell::MessageText::DataReadError), ui::MessageIcon::Information);
        return;
    }
    const std::span<const uint8_t> record = stream.bytes();
    // The proposed number is kept only once the user has chosen a name and confirmed any
    // overwrite, so cancelling leaves it unused.
    const int32_t number = shell::snapshotNumber(Export.ShotNumber);
    // The corrected folder is stored back even when the dialog is cancelled.
    Export.ShotDir = usableFolder(Export.ShotDir, Window.StartDir);
    const QString chosen = shell::chooseSaveFile(this, {.startFolder = Export.ShotDir,
                                                        .defaultName = shell::snapshotDefaultName(record, number),
                                                        .filter = QStringLiteral("JPEG files (*.jpg)")});
    if (chosen.isEmpty()) return;
    const QString path = shell::snapshotFileName(chosen);
    // Any answer other than Yes abandons the snapshot, and the number is not advanced.
    if (QFileInfo::exists(path) && ui::showMessageDialog(shell::messageText(shell::MessageText::FileNameExists),
                                                         ui::MessageIcon::Warning, ui::Yes | ui::No) != ui::Yes) {
        return;
    }
    // The number is advanced before the file is built. A declined plan or a failed save still uses
    // it up.
    Export.ShotNumber = number + 1;
    const std::optional<std::vector<uint8_t>> file = snapshotFile(record, *sizeCode);
    if (!file) return;
    saveReplacing(path, *file);
    // This is reached only after a successful save, since saveReplacing throws otherwise.
    Export.ShotDir = QFileInfo(path).absolutePath();
}

// In file mode, CurPicAddr counts 512-byte units into the selected file. For example, address 10
// reads at offset 5120. The JPEG reads return their result as the size code, while MPEG-4 always
// reports -1.
std::optional<int> TMarlet::readShownRecord(MemoryStream& stream) {
    const uint32_t address = Fetch.readState().CurPicAddr;
    const bool mpeg4 = Position.Recording.RecordFormat == records::kMpeg4RecordFormat;
    int result = -1;
    if (FileMode->isChecked()) {
        const TVodFileRow* file = Source.selectedFile();
        if (!file) return std::nullopt;
        // Widening before the multiply keeps large addresses exact. Address 0x00800000 times 512
        // is 4 GiB, which would overflow 32 bits.
        const uint64_t offset = uint64_t(address) * 512;
        result = mpeg4 ? NoxTool.ReadFileRecord(stream, file->FilePath, offset)
                       : NoxTool.ReadFilePicture(stream, file->FilePath, offset, Position.Recording,
                                                  recordingFamily().wideBlocks);
    } else {
        result = mpeg4 ? NoxTool.ReadRecord(Source.CurDisk, address, stream)
                       : NoxTool.ReadPicture(Source.CurDisk, address, stream, Position.Recording);
    }
    if (result == -1 || stream.bytes().empty()) return std::nullopt;
    return mpeg4 ? -1 : result;
}

// The family, the view and the record's header fields make up the choice. When planSnapshot
// declines, no file is produced and no message is shown. The composed picture is JPEG-encoded and
// placed behind the record's own header in the way the plan's lead names.
std::optional<std::vector<uint8_t>> TMarlet::snapshotFile(std::span<const uint8_t> record, int sizeCode) {
    const records::ByteReader header(record);
    const exporting::ExportFamily family = recordingFamily().exportFamily;
    const shell::ShotChoice choice{
        .wideDisk = family == exporting::ExportFamily::WideDisk,
        .disk5802 = family == exporting::ExportFamily::Disk5802,
        .muxType = View.shownMuxType(),
        .selChannel = View.SelChannel,
        .recordFormat = Position.Recording.RecordFormat,
        .pictureModeFlag = Position.Recording.PictureModeFlag,
        .sizeCode = sizeCode,
        .splitLayout = record.size() > kSplitLayoutByte ? record[kSplitLayoutByte] : uint8_t(0),
        .mpeg4Frame = QSize(header.u16le(kMpeg4WidthByte).value_or(0), header.u16le(kMpeg4HeightByte).value_or(0))};
    const std::optional<shell::ShotPlan> plan = shell::planSnapshot(choice);
    if (!plan) return std::nullopt;

    const shell::ShotSources sources{
        .record = [record](int picture) {
            return picture == 0 ? display::decodeWithPictor(record)
                                : display::decodeWithPictor(display::withPictureSelected(record, picture));
        },
        .channelBitmaps = &View.ChannelBitmaps,
        .splitBitmap = &View.SplitBitmap,
        .mpeg4Frame = plan->lead == exporting::SnapshotLead::JpegApp0 ? bitmapFilePicture(Mpeg4.BmpStream()) : QImage()};
    // The on-screen display is drawn only when OsdOn is exactly 1.
    const shell::ShotTexts texts{.osdOn = View.OsdOn == 1,
                                 .timeText = lblPicTime->text(),
                                 .titles = &View.ChannelTitles,
                                 .overlay = snapshotOverlayState(),
                                 .font = shell::savedPictureFont()};
    const QImage picture = shell::composeSnapshot(*plan, sources, texts);
    return exporting::assembleSnapshotJpeg(record, display::JpegPicture::encode(picture), plan->lead);
}
