// Whole-image comparisons for tests of the writes to recorder disks: which
// sectors differ between two states of an image file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> readImageFile(const std::string& path);
// Replaces the file by exactly these bytes.
void writeImageFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The numbers of the 512-byte sectors in which the two images differ (a
// difference in size counts the sectors past the shorter one).
std::vector<uint32_t> changedSectors(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after);
