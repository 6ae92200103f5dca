// The sample media that the run script shows: a default-format disk with
// recordings of every type, and a folder of recording files.
#pragma once

#include <string>

namespace mkdisk {

// Writes folder/disk0.img and folder/vod/*.VOD; the folders must exist.
void writeSampleMedia(const std::string& folder);

}  // namespace mkdisk
