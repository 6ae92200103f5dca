// The sample media that the run script shows: a default-format disk with
// recordings of every type, a folder of recording files, and a disk of each
// other family (5802 and wide) to give as the first drive instead.
#pragma once

#include <string>

#include "tools/mediawriter/Recording.h"

namespace mkdisk {

// The sample disk's recording from an in-vehicle recorder: twelve seconds of
// pictures whose GPS segments carry whole GPS records.
mediawriter::Recording sampleJourney();

// The sample disk's recording through an outside multiplexer of type 2
// (nine cameras in turn, one a picture, each a flat colour of its own): a
// block of 720 x 288 field pictures, so that a selection with the
// multiplexer chosen shows every camera's cell filled.
mediawriter::Recording sampleMultiplexed();

// The sample disk's recording from an MPEG-4 recorder: eight seconds of
// 720 x 576 groups of 25 frames, each with its second of sound.
mediawriter::Recording sampleMpeg4Recording();

// The sample folder's recording files whose sound plays at the two rates of
// recording formats 2 to 4: records of four pictures at 21150 samples a
// second, and plain pictures of format 2 at 10725; three blocks each.
mediawriter::Recording sampleFourPictureRecording();
mediawriter::Recording sampleFormat2Recording();

// Writes folder/disk0.img, folder/disk5802.img, folder/diskwide.img and
// folder/vod/*.VOD; the folder must exist.
void writeSampleMedia(const std::string& folder);

// The parts of it alone: each disk image, and the recording files into a
// folder that must exist.
void writeSampleDisk(const std::string& path);
void writeSample5802Disk(const std::string& path);
void writeSampleWideDisk(const std::string& path);
void writeSampleRecordingFiles(const std::string& folder);

}  // namespace mkdisk
