// djpeg (libjpeg-turbo-progs) as the outside judge of the JPEG streams the
// program writes and reads: the media writer's records, snapshots, exported
// pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/storage/ScratchDir.h"

struct DjpegResult {
    bool clean = false;  // djpeg ended with status 0: decoded without error or warning
    int width = 0;
    int height = 0;
};

// Decodes the bytes through a file in the scratch folder.
DjpegResult decodeWithDjpeg(const std::vector<uint8_t>& jpeg, const ScratchDir& scratch);
