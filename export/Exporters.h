// The exporters the worker picks from, each run inside the exporter frame
// and leaving its outcome in the frame's result.
#pragma once

namespace exporting {

class ExporterFrame;

// Whole 2 MB blocks of a disk recording into .VOD files.
void SaveRawVod(ExporterFrame& frame);
// A JPEG recording as an AVI video with its sound: on a default-format
// disk, or in a recording file.
void SaveAviFromDisk(ExporterFrame& frame);
void SaveAviFromFile(ExporterFrame& frame);
// A JPEG recording as numbered JPEG files in a folder.
void SaveJpgFromDisk(ExporterFrame& frame);
void SaveJpgFromFile(ExporterFrame& frame);

}  // namespace exporting
