// The channel groups: what kind of multi-camera picture is on show decides
// the face of the all-channels button and whether the export needs a single
// channel. One table of faces by group, one of faces by a layout block's
// channel layout.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/common/SkinFace.h"

namespace shell {

enum class ChannelGroup {
    Wide,              // the eight channels of a wide disk or an NVR recording file
    Four,              // multiplexer types of four cameras
    Nine,              // of nine cameras; the pager stands for channel 9
    Sixteen,           // of sixteen cameras, and 5802 disks
    OtherMultiplexer,  // a multiplexer type of no group (10, 28)
    LayoutBlocks,      // frame pictures of recording format 4, cameras by the block's channel layout
    Plain,
};

// What the group of the picture on show follows, besides how its family
// holds its channels.
struct ChannelGroupFacts {
    uint32_t muxType = 0;
    bool layoutBlock = false;  // PictureModeFlag 1 and RecordFormat 4
};

// How a recorder family's recordings hold their channels: the group of the
// picture on show. Each family's row names one of the three below.
using FamilyChannels = ChannelGroup (*)(const ChannelGroupFacts& facts);
// As the picture on show says: the multiplexer groups by type, other
// multiplexer types, layout blocks, plain, tested in that order.
ChannelGroup channelsByPicture(const ChannelGroupFacts& facts);
// The eight channels of wide blocks, whatever the picture.
ChannelGroup eightWideChannels(const ChannelGroupFacts& facts);
// Sixteen cameras, where the multiplexer type names no group of its own.
ChannelGroup sixteenCameras(const ChannelGroupFacts& facts);
// The group of a multiplexer type alone: Four, Nine, Sixteen, or OtherMultiplexer.
ChannelGroup channelGroupOf(uint32_t muxType);

// Faces of BitBtn0 while all channels are shown and while one is chosen,
// and of the pager while the group's buttons are set up; none: unchanged
// (for one channel of a layout block: by its layout).
struct GroupFaces {
    std::optional<SkinFace> allShown = std::nullopt;
    std::optional<SkinFace> oneChosen = std::nullopt;
    std::optional<SkinFace> pager = std::nullopt;
    bool exportNeedsOneChannel = false;
};

const GroupFaces& facesOf(ChannelGroup group);

// BitBtn0's face for a layout block's layout 1..8; none for other layouts.
std::optional<SkinFace> layoutFace(uint32_t layout, bool allShown);

}  // namespace shell
