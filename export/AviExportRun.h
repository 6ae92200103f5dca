// The steps every AVI exporter takes around its AVI writer: claiming the
// output name, turning a write the writer could not make into the export's
// result, and ending the run.
#pragma once

#include <QImage>

#include <string>

#include "export/AviPartWriter.h"

namespace exporting {

class ExporterFrame;

// True when <base>.avi is free, or the operator lets the existing file be
// replaced (it is removed); false when he keeps it. disableSaveWhileAsking:
// Save stays disabled while the question is shown.
bool claimAviOutput(ExporterFrame& frame, const std::string& base, bool disableSaveWhileAsking);

// The question the writer asks before a part file of the export is
// replaced.
OverwriteQuestion askBeforeAviPart(ExporterFrame& frame, bool disableSaveWhileAsking);

// A refused write ends the export with code 6, a part file the operator
// keeps ends it as declined.
void stopOnAviWrite(AviWriteResult written);

// Writes the picture as the frame at the position, stopping as
// stopOnAviWrite does, and counts it as written. A composed QImage is taken
// as 32-bit pixels, rows from the top.
void writeExportFrame(ExporterFrame& frame, AviPartWriter& writer, int32_t position, const PixelView& picture);
void writeExportFrame(ExporterFrame& frame, AviPartWriter& writer, int32_t position, const QImage& picture);

// The progress back at 0, the processing hidden, the dialog's controls
// enabled again.
void endAviRun(ExporterFrame& frame);

}  // namespace exporting
