// The walk over a range of a JPEG recording, on a default-format disk or in
// a recording file: every picture read once, its losses counted, placed
// among the frames of the video the recording plays as, decoded and handed
// to the export's sink with its block's sound.
#pragma once

namespace exporting {

class ExportRun;
class ExportSink;

// A recording on a default-format disk, and one in a recording file.
void walkDiskRecording(ExportRun& run, ExportSink& sink);
void walkRecordingFile(ExportRun& run, ExportSink& sink);

}  // namespace exporting
