// The sample media that the run script shows: a default-format disk with
// recordings of every type, and a folder of recording files.
#pragma once

#include <string>

#include "tools/mediawriter/Recording.h"

namespace mkdisk {

// The sample disk's recording from an in-vehicle recorder: twelve seconds of
// pictures whose GPS segments carry whole GPS records.
mediawriter::Recording sampleJourney();

// Writes folder/disk0.img and folder/vod/*.VOD; the folders must exist.
void writeSampleMedia(const std::string& folder);

}  // namespace mkdisk
