// The channel groups of multiplexed pictures: how many channels the
// buttons offer for a multiplexer type, and the faces that go with them.
#pragma once

#include <cstdint>

namespace shell {

enum class ChannelGroup { Four, Nine, Sixteen, Other };

// Types 1, 13, 21 four channels; 2, 6, 8, 11, 14, 15, 18, 20, 22, 26 nine;
// 3, 4, 5, 7, 9, 12, 16, 17, 19, 23, 24, 25, 27, 29 sixteen; the rest other.
ChannelGroup channelGroupOf(uint32_t muxType);

}  // namespace shell
