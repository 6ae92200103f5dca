// The sectors of a drive as the walk wants them: a walk that goes forward
// gets a run of 2048 sectors (1 MB) per read and looks at its sectors where
// they lie; any other sector is read alone, so that a chain that jumps about
// the disk costs one sector per step, not a megabyte.
#pragma once

#include <cstdint>
#include <vector>

namespace gorsel {

class DriveSectorRuns {
public:
    explicit DriveSectorRuns(int drive) : drive_(drive) {}

    // The sector's 512 bytes, valid until the next call; nullptr when it cannot be read.
    const uint8_t* sector(uint32_t lba);

private:
    int drive_;
    std::vector<uint8_t> run_;
    uint64_t runFirst_ = 0;
    uint64_t runSectors_ = 0;
    uint64_t lastLba_ = UINT64_MAX;
};

}  // namespace gorsel
