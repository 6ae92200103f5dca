/*
 * Maps a channel number and a selected flag to a skin face, relying on each channel's selected
 * face being the enumerator right after its normal face. Channels outside 1 to 16 give
 * SkinFace::None.
 */
#include "shell/common/SkinFace.h"

#include <array>
#include <cstddef>

namespace shell {
namespace {

// Each channel's selected face follows its normal face.
constexpr std::array<SkinFace, 16> kChannelFaces = {
    SkinFace::Channel1,  SkinFace::Channel2,  SkinFace::Channel3,  SkinFace::Channel4,
    SkinFace::Channel5,  SkinFace::Channel6,  SkinFace::Channel7,  SkinFace::Channel8,
    SkinFace::Channel9,  SkinFace::Channel10, SkinFace::Channel11, SkinFace::Channel12,
    SkinFace::Channel13, SkinFace::Channel14, SkinFace::Channel15, SkinFace::Channel16,
};
// Only the first and last channels are checked.
static_assert(int(SkinFace::Channel1Selected) == int(SkinFace::Channel1) + 1);
static_assert(int(SkinFace::Channel16Selected) == int(SkinFace::Channel16) + 1);

}  // namespace

SkinFace channelFace(int channel, bool selected) {
    if (channel < 1 || channel > int(kChannelFaces.size())) return SkinFace::None;
    // For example, channel 3 selected gives Channel3's value plus 1.
    return static_cast<SkinFace>(int(kChannelFaces[std::size_t(channel - 1)]) + (selected ? 1 : 0));
}

}  // namespace shell
