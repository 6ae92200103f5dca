// Recording files (.VOD) as the recorders export them: a run of 2 MB blocks
// laid out as on a disk, block k at byte k x 2,097,152, sector addresses
// counted from the start of the file. Plain files carry default-format
// blocks; NVR files carry wide blocks with the "NVR" mark.
#pragma once

#include <cstdint>
#include <string>

#include "tools/mediawriter/Recording.h"

namespace mediawriter {

struct VodOptions {
    bool nvr = false;
    // Bytes of a part-block after the whole blocks (zeros unless patched).
    uint32_t trailingBytes = 0;
    // The file ends right after the last block's last record, as a recorder
    // that closes a file inside a block leaves it.
    bool partLastBlock = false;
};

// Writes the file (replacing any file of that name) and returns where the
// records lie, in sectors from the start of the file.
WrittenRecording writeVodFile(const std::string& path, const Recording& recording, const VodOptions& options = {});

}  // namespace mediawriter
