// The steps the AVI sink takes around its AVI writer, for every walk: claiming the
// output name, turning a write the writer could not make into the export's
// result, and the end of the run.
#pragma once

#include <QImage>

#include <optional>
#include <string>

#include "export/avi/AviPartWriter.h"

namespace exporting {

class ExportRun;

// True when <base>.avi is free, or the operator lets the existing file be
// replaced (it is removed); false when he keeps it. disableSaveWhileAsking:
// Save stays disabled while the question is shown.
bool claimAviOutput(ExportRun& run, const std::string& base, bool disableSaveWhileAsking);

// The question the writer asks before a part file of the export is
// replaced.
OverwriteQuestion askBeforeAviPart(ExportRun& run, bool disableSaveWhileAsking);

// A refused write ends the export with code 6, a part file the operator
// keeps ends it as declined.
void stopOnAviWrite(AviWriteResult written);

// Writes the picture as the frame at the position, stopping as
// stopOnAviWrite does, and counts it as written. A composed QImage is taken
// as 32-bit pixels, rows from the top.
void writeExportFrame(ExportRun& run, AviPartWriter& writer, int32_t position, const PixelView& picture);
void writeExportFrame(ExportRun& run, AviPartWriter& writer, int32_t position, const QImage& picture);

// What a run that did not complete leaves of the files it wrote.
enum class UnfinishedAvi {
    Kept,               // every part stays, as far as it was written
    RemovedWhenFailed,  // a failed export leaves no file; a cancelled one keeps what it wrote
};

// The end of an AVI export's run (ExportRun::perform), with the result
// known: the writer's files treated as `unfinished` says (and removed when
// the export ended with text 5 without a frame), the writer closed and the
// controls given back to the dialog.
void settleAviRun(ExportRun& run, std::optional<AviPartWriter>& writer, UnfinishedAvi unfinished);

}  // namespace exporting
