// The exporters of wide-format disks, each run inside the exporter frame and
// leaving its outcome in the frame's result: one camera of a recording as an
// AVI video with its sound.
#pragma once

namespace exporting {

class ExporterFrame;

void SaveAviWideDisk(ExporterFrame& frame);

}  // namespace exporting
