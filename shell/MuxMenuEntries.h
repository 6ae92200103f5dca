// The entries of the multiplexer menu: "Off" and the outside multiplexers of
// many makes, each setting the type whose channel-code reader takes its
// pictures apart. Several devices share a type. Each entry's handler is the
// form's method named after it with "Click" appended.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace shell {

struct MuxMenuEntry {
    std::string_view name;  // the menu item's name
    std::string_view caption;
    std::string_view handler;  // name + "Click"
    int32_t muxType;
};

// In menu order, "Off" first.
std::span<const MuxMenuEntry> muxMenuEntries();

}  // namespace shell
