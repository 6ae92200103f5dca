// The JPEG-sequence exports of MPEG-4 recordings.
#pragma once

namespace exporting {

class ExporterFrame;

// Every frame of a range of an MPEG-4 recording as a numbered JPEG file in
// a folder: on a disk, or in a recording file (File Mode).
void SaveJpgFromDiskGops(ExporterFrame& frame);
void SaveJpgFromFileGops(ExporterFrame& frame);

}  // namespace exporting
