// The exporters of 5802-family disks, whose recordings are chains of stream
// headers: each runs inside the exporter frame for its output, progress and
// result, and walks the chain by the dialog's scroll positions.
#pragma once

namespace exporting {

class ExporterFrame;

// One camera of a range as an AVI video with its sound, every picture
// stamped with its recording time.
void SaveAvi5802Disk(ExporterFrame& frame);
// One camera of a range as numbered JPEG files in a folder.
void SaveJpg5802Disk(ExporterFrame& frame);

}  // namespace exporting
