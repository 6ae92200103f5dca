// The exporters the worker picks from, each run inside the exporter frame
// and leaving its outcome in the frame's result.
#pragma once

namespace exporting {

class ExporterFrame;

// Whole 2 MB blocks of a disk recording into .VOD files.
void SaveRawVod(ExporterFrame& frame);

}  // namespace exporting
