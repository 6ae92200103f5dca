#include "shell/ChannelGroups.h"

#include <algorithm>
#include <array>

namespace shell {
namespace {

constexpr std::array<uint32_t, 3> kFourChannelTypes = {1, 13, 21};
constexpr std::array<uint32_t, 10> kNineChannelTypes = {2, 6, 8, 11, 14, 15, 18, 20, 22, 26};
constexpr std::array<uint32_t, 14> kSixteenChannelTypes = {3, 4, 5, 7, 9, 12, 16, 17, 19, 23, 24, 25, 27, 29};

template <size_t N>
bool among(const std::array<uint32_t, N>& types, uint32_t muxType) {
    return std::find(types.begin(), types.end(), muxType) != types.end();
}

}  // namespace

ChannelGroup channelGroupOf(uint32_t muxType) {
    if (among(kFourChannelTypes, muxType)) return ChannelGroup::Four;
    if (among(kNineChannelTypes, muxType)) return ChannelGroup::Nine;
    if (among(kSixteenChannelTypes, muxType)) return ChannelGroup::Sixteen;
    return ChannelGroup::Other;
}

}  // namespace shell
