#include "export/sinks/AviExportRun.h"

#include <filesystem>
#include <system_error>

#include "export/ExportReporter.h"
#include "export/run/ExportStop.h"
#include "export/run/ExporterFrame.h"

namespace exporting {
namespace {

constexpr int kFileExistsText = 3;

}  // namespace

bool claimAviOutput(ExporterFrame& frame, const std::string& base, bool disableSaveWhileAsking) {
    const std::string path = base + ".avi";
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return true;
    if (!frame.askOverwrite(kFileExistsText, disableSaveWhileAsking)) return false;
    std::filesystem::remove(path, error);
    return true;
}

OverwriteQuestion askBeforeAviPart(ExporterFrame& frame, bool disableSaveWhileAsking) {
    return [&frame, disableSaveWhileAsking](const std::string&) {
        return frame.askOverwrite(kFileExistsText, disableSaveWhileAsking);
    };
}

void stopOnAviWrite(AviWriteResult written) {
    if (written == AviWriteResult::refused) throw ExportStop{kAviSetupFailed};
    if (written == AviWriteResult::declined) throw ExportStop{kExportDeclined};
}

void writeExportFrame(ExporterFrame& frame, AviPartWriter& writer, int32_t position, const PixelView& picture) {
    stopOnAviWrite(writer.writeFrame(position, picture));
    frame.notePictureWritten();
}

void writeExportFrame(ExporterFrame& frame, AviPartWriter& writer, int32_t position, const QImage& picture) {
    const PixelView view{
        picture.constBits(), picture.width(), picture.height(), size_t(picture.bytesPerLine()), 4, false};
    writeExportFrame(frame, writer, position, view);
}

namespace {

bool removesFiles(UnfinishedAvi unfinished, int32_t result) {
    switch (unfinished) {
        case UnfinishedAvi::Kept: return false;
        case UnfinishedAvi::RemovedWhenFailed: return result == kAviSetupFailed || result == kExportFailed;
    }
    return false;
}

}  // namespace

void settleAviRun(ExporterFrame& frame, std::optional<AviPartWriter>& writer, UnfinishedAvi unfinished) {
    // A file without a frame is no video of the range, whatever else is
    // kept of an unfinished run.
    if (writer && (removesFiles(unfinished, frame.result()) || frame.endedWithoutPicture())) writer->removeFiles();
    writer.reset();
    frame.report().enableControls(true);
}

}  // namespace exporting
