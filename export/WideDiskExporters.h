// The exporters of wide-format disks, each run inside the exporter frame and
// leaving its outcome in the frame's result: one camera of a recording as an
// AVI video with its sound, or as numbered JPEG files in a folder.
#pragma once

namespace exporting {

class ExporterFrame;

void SaveAviWideDisk(ExporterFrame& frame);
void SaveJpgWideDisk(ExporterFrame& frame);

}  // namespace exporting
