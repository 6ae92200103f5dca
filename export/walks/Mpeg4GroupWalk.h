// The walk over a range of an MPEG-4 recording, on a disk or in a recording
// file: every group read and decoded once, its losses counted, each of its
// frames placed among the frames of the video the recording plays as and
// handed to the export's sink, the group's sound with its first frame.
#pragma once

namespace exporting {

class ExportRun;
class ExportSink;

void walkMpeg4Groups(ExportRun& run, ExportSink& sink);

}  // namespace exporting
