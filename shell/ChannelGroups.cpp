/*
 * Maps the facts of the picture on show to a channel group, and maps a group, or a layout block's
 * layout, to button faces. A family's FamilyChannels function picks the group from the multiplexer
 * type and the layout-block flag. facesOf then looks the group up in one table, and layoutFace
 * gives a layout block's face for one chosen channel.
 */
#include "shell/ChannelGroups.h"

#include <array>

#include "display/MuxCameraGroups.h"

namespace shell {
namespace {

struct GroupRow {
    ChannelGroup group;
    GroupFaces faces;
};

// The all-channels click and the pager give layout blocks the plain face;
// one chosen channel gives them their layout's face (layoutFace).
constexpr std::array<GroupRow, 7> kGroupFaces = {{
    {ChannelGroup::Wide,
     {.allShown = SkinFace::Grid9Selected, .oneChosen = SkinFace::Grid9, .exportNeedsOneChannel = true}},
    {ChannelGroup::Four,
     {.allShown = SkinFace::Grid4Selected, .oneChosen = SkinFace::Grid4, .exportNeedsOneChannel = true}},
    {ChannelGroup::Nine,
     {.allShown = SkinFace::Grid9Selected,
      .oneChosen = SkinFace::Grid9,
      .pager = SkinFace::Channel9,
      .exportNeedsOneChannel = true}},
    {ChannelGroup::Sixteen,
     {.allShown = SkinFace::Grid16Selected, .oneChosen = SkinFace::Grid16, .exportNeedsOneChannel = true}},
    {ChannelGroup::OtherMultiplexer, {.exportNeedsOneChannel = true}},
    {ChannelGroup::LayoutBlocks, {.allShown = SkinFace::Grid4Selected}},
    {ChannelGroup::Plain, {.allShown = SkinFace::Grid4Selected, .oneChosen = SkinFace::Grid4}},
}};

// The pair of faces that layoutFace chooses between by its allShown flag.
struct LayoutFaces {
    SkinFace allShown;
    SkinFace oneChosen;
};

// Layouts 1 to 8; layout 4 is the four-camera split.
constexpr std::array<LayoutFaces, 8> kLayoutFaces = {{
    {SkinFace::Grid1Selected, SkinFace::Grid1},
    {SkinFace::Grid2Selected, SkinFace::Grid2},
    {SkinFace::Grid3Selected, SkinFace::Grid3},
    {SkinFace::Grid4Selected, SkinFace::Grid4},
    {SkinFace::Grid5Selected, SkinFace::Grid5},
    {SkinFace::Grid6Selected, SkinFace::Grid6},
    {SkinFace::Grid7Selected, SkinFace::Grid7},
    {SkinFace::Grid8Selected, SkinFace::Grid8},
}};

}  // namespace

ChannelGroup channelGroupOf(uint32_t muxType) {
    // Only the type's camera count matters: any type whose count is 4 maps to Four, and a count
    // such as 8 falls to OtherMultiplexer.
    switch (display::muxCameraCount(int(muxType))) {
        case 4:
            return ChannelGroup::Four;
        case 9:
            return ChannelGroup::Nine;
        case 16:
            return ChannelGroup::Sixteen;
        default:
            return ChannelGroup::OtherMultiplexer;
    }
}

ChannelGroup channelsByPicture(const ChannelGroupFacts& facts) {
    // A non-zero multiplexer type wins over the layout-block flag; with type zero, the flag alone
    // decides between LayoutBlocks and Plain.
    if (facts.muxType != 0) return channelGroupOf(facts.muxType);
    return facts.layoutBlock ? ChannelGroup::LayoutBlocks : ChannelGroup::Plain;
}

// The facts are ignored, so every picture of such a family is Wide.
ChannelGroup eightWideChannels(const ChannelGroupFacts&) { return ChannelGroup::Wide; }

ChannelGroup sixteenCameras(const ChannelGroupFacts& facts) {
    const ChannelGroup byType = facts.muxType != 0 ? channelGroupOf(facts.muxType) : ChannelGroup::Plain;
    // Only Four, Nine or Sixteen from the type stands. A type with another count, or type zero,
    // becomes Sixteen, so a nine-camera type gives Nine and type zero gives Sixteen.
    if (byType != ChannelGroup::OtherMultiplexer && byType != ChannelGroup::Plain) return byType;
    return ChannelGroup::Sixteen;
}

const GroupFaces& facesOf(ChannelGroup group) {
    for (const GroupRow& row : kGroupFaces) {
        if (row.group == group) return row.faces;
    }
    // Each enumerator has a row, so this is reached only for a value outside the enum, which then
    // gets the last row: Plain's faces.
    return kGroupFaces.back().faces;
}

std::optional<SkinFace> layoutFace(uint32_t layout, bool allShown) {
    // Layouts count from 1. Layout 4 reads kLayoutFaces[3], which is Grid4Selected when all
    // channels are shown and Grid4 otherwise; 0 and 9 give none.
    if (layout < 1 || layout > kLayoutFaces.size()) return std::nullopt;
    const LayoutFaces& faces = kLayoutFaces[layout - 1];
    return allShown ? faces.allShown : faces.oneChosen;
}

}  // namespace shell
