/*
 * Maps a multiplexer type to a camera count of 4, 9 or 16 by finding it in three constant type
 * lists; a type in none of them gives 0.
 */
#include "display/MuxCameraGroups.h"

#include <algorithm>
#include <array>
#include <span>

namespace display {
namespace {

struct CameraGroup {
    int cameras;
    std::span<const int> types;
};

constexpr std::array kFourCameraTypes = {1, 13, 21};
constexpr std::array kNineCameraTypes = {2, 6, 8, 11, 14, 15, 18, 20, 22, 26};
constexpr std::array kSixteenCameraTypes = {3, 4, 5, 7, 9, 12, 16, 17, 19, 23, 24, 25, 27, 29};

// Searched in order, so a type in two lists would take the first list's count; the lists shown
// share no type.
constexpr std::array<CameraGroup, 3> kCameraGroups = {{
    {4, kFourCameraTypes},
    {9, kNineCameraTypes},
    {16, kSixteenCameraTypes},
}};

}  // namespace

int muxCameraCount(int muxType) {
    for (const CameraGroup& group : kCameraGroups) {
        if (std::ranges::find(group.types, muxType) != group.types.end()) return group.cameras;
    }
    return 0;
}

}  // namespace display
