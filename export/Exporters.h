// The one exporter that is no walk into a sink: the raw copy, which reads a
// disk recording's blocks whole and keeps no picture of them.
#pragma once

namespace exporting {

class ExporterFrame;

// The extension of every part of a raw copy, a recording file File Mode opens.
inline constexpr const char* kVodExtension = ".VOD";

// Whole 2 MB blocks of a disk recording into .VOD files.
void SaveRawVod(ExporterFrame& frame);

}  // namespace exporting
