// The walk over one camera of a range of a wide-format recording, on a disk
// or in a recording file of the NVR kind: the blocks interleave the pictures
// and audio records of up to eight cameras, and the walk keeps the items of
// the chosen one. Every picture is read once, its losses counted, placed by
// its recorded time value and handed to the export's sink with the camera's
// sound.
#pragma once

namespace exporting {

class ExportRun;
class ExportSink;

void walkWideRecording(ExportRun& run, ExportSink& sink);

}  // namespace exporting
