/*
 * Shared steps of AVI exports: claiming the .avi name, the replace question the part writer asks,
 * turning writer results into stop codes, writing counted frames, and closing a run. A refused or
 * declined write throws ExportStop, so the written count grows only for frames the writer took.
 */
#include "export/sinks/AviExportRun.h"

#include <filesystem>
#include <system_error>

#include "export/ExportReporter.h"
#include "export/run/ExportRun.h"
#include "export/run/ExportStop.h"
#include "export/run/OutputClaim.h"

namespace exporting {

bool claimAviOutput(ExportRun& run, const std::string& base, bool disableSaveWhileAsking) {
    const std::string path = base + kAviExtension;
    std::error_code error;
    // symlink_status looks at a link itself, so a link whose target is missing still counts as an
    // existing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return true;
    if (!askOverwrite(run, kFileExistsText, disableSaveWhileAsking)) return false;
    // A failed removal is not reported; the claim still succeeds.
    std::filesystem::remove(path, error);
    return true;
}

OverwriteQuestion askBeforeAviPart(ExportRun& run, bool disableSaveWhileAsking) {
    return [&run, disableSaveWhileAsking](const std::string&) {
        return askOverwrite(run, kFileExistsText, disableSaveWhileAsking);
    };
}

void stopOnAviWrite(AviWriteResult written) {
    if (written == AviWriteResult::refused) throw ExportStop{kAviSetupFailed};
    // Every other result returns normally.
    if (written == AviWriteResult::declined) throw ExportStop{kExportDeclined};
}

void writeExportFrame(ExportRun& run, AviPartWriter& writer, int32_t position, const PixelView& picture) {
    stopOnAviWrite(writer.writeFrame(position, picture));
    run.notePictureWritten();
}

void writeExportFrame(ExportRun& run, AviPartWriter& writer, int32_t position, const QImage& picture) {
    const PixelView view{
        picture.constBits(), picture.width(), picture.height(), size_t(picture.bytesPerLine()), 4, false};
    writeExportFrame(run, writer, position, view);
}

namespace {

bool removesFiles(UnfinishedAvi unfinished, int32_t result) {
    switch (unfinished) {
        case UnfinishedAvi::Kept: return false;
        // Only a setup failure or a general failure removes files; a cancel or any other result
        // keeps them.
        case UnfinishedAvi::RemovedWhenFailed: return result == kAviSetupFailed || result == kExportFailed;
    }
    return false;
}

}  // namespace

void settleAviRun(ExportRun& run, std::optional<AviPartWriter>& writer, UnfinishedAvi unfinished) {
    // A file without a frame is no video of the range, whatever else is
    // kept of an unfinished run.
    if (writer && (removesFiles(unfinished, run.result()) || run.endedWithoutPicture())) writer->removeFiles();
    // The writer is destroyed only after its files were dealt with; controls come back last.
    writer.reset();
    run.report().enableControls(true);
}

}  // namespace exporting
