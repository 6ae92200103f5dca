// The AVI export of an MPEG-4 recording.
#pragma once

namespace exporting {

class ExporterFrame;

// A range of an MPEG-4 recording as one AVI video with its sound, in parts
// at the size cap: fileMode 1 reads the groups from the recording file of
// the job's row (File Mode), 0 from its disk.
void SaveAviFromGops(ExporterFrame& frame, int fileMode);

}  // namespace exporting
