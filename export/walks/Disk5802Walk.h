// The walk over one camera of a range of a 5802 recording, a chain of
// stream headers walked by the dialog's scroll positions: each picture of
// the camera read once, its losses counted, placed (its frame and its file
// number, CameraPictures5802) and handed to the export's sink with the
// recording's sound.
#pragma once

namespace exporting {

class ExportRun;
class ExportSink;

void walk5802Recording(ExportRun& run, ExportSink& sink);

}  // namespace exporting
