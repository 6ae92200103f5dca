/*
 * Keeps the multiplexer menu as one constant table in menu order. Each row gives the item's name,
 * caption, handler name and the mux type it sets. A compile-time check makes sure each handler
 * name is its entry's name followed by Click. muxMenuEntries returns a view of the table, which
 * lasts for the whole run.
 */
#include "shell/MuxMenuEntries.h"

#include <array>

namespace shell {
namespace {

// The 49 must equal the row count. More rows fail to compile. With fewer rows, the trailing
// entries are left with empty names and handlers, which fail the check below. Several rows share a
// type, for example Zumra8835, AVE9 and KOBI9 all set 2.
constexpr std::array<MuxMenuEntry, 49> kEntries = {{
    {"Off", "Off", "OffClick", 0},
    {"Zumra8832", "ZUMRA 4Ch", "Zumra8832Click", 1},
    {"Zumra8835", "ZUMRA 9Ch", "Zumra8835Click", 2},
    {"Zumra8837", "ZUMRA 16Ch", "Zumra8837Click", 3},
    {"ATVDPX9N", "ATV DPX9 NTSC", "ATVDPX9NClick", 6},
    {"ATVDPX16N", "ATV DPX16 NTSC", "ATVDPX16NClick", 7},
    {"ATVDPX9P", "ATV DPX9 PAL", "ATVDPX9PClick", 8},
    {"ATVDPX16P", "ATV DPX16 PAL", "ATVDPX16PClick", 9},
    {"ATVTALON4N", "ATV TALON4 NTSC", "ATVTALON4NClick", 21},
    {"AVE4", "AVE 4CH", "AVE4Click", 13},
    {"AVE9", "AVE 9CH", "AVE9Click", 2},
    {"AVE16", "AVE 16CH", "AVE16Click", 3},
    {"DM9", "DM sprite 9CH", "DM9Click", 11},
    {"DM16", "DM sprite 16CH", "DM16Click", 12},
    {"DYNACOLORDUP9", "DYNACOLOR DUP9", "DYNACOLORDUP9Click", 22},
    {"DYNACOLORDUP16", "DYNACOLOR DUP16", "DYNACOLORDUP16Click", 23},
    {"DYNACOLORTRIP16", "DYNACOLOR TRIP16", "DYNACOLORTRIP16Click", 24},
    {"DYNACOLORD9", "DYNACOLOR D9", "DYNACOLORD9Click", 22},
    {"DYNACOLORD16", "DYNACOLOR D16", "DYNACOLORD16Click", 23},
    {"DYNACOLORT16", "DYNACOLOR T16", "DYNACOLORT16Click", 24},
    {"HISHARPD72", "HISHARP DX72", "HISHARPD72Click", 29},
    {"IBT4", "IBT CX904", "IBT4Click", 1},
    {"IBT16", "IBT CX916", "IBT16Click", 3},
    {"KALATELCBR16EZ", "KALATEL CBR-16eZ", "KALATELCBR16EZClick", 25},
    {"KOBI4", "KOBI K69C4", "KOBI4Click", 1},
    {"KOBI9", "KOBI K69C9", "KOBI9Click", 2},
    {"KOBI16", "KOBI K69C16", "KOBI16Click", 3},
    {"PelcoDup9", "Pelco Duplex 9CH", "PelcoDup9Click", 15},
    {"PelcoDup16", "Pelco Duplex 16CH", "PelcoDup16Click", 16},
    {"PhilipsLTC2642", "Philips LTC2642 9CH", "PhilipsLTC2642Click", 14},
    {"ROBOT", "ROBOT MV99p", "ROBOTClick", 10},
    {"ROBOT96", "ROBOT MV96p", "ROBOT96Click", 5},
    {"ROBOT16", "ROBOT MV16e", "ROBOT16Click", 5},
    {"Santec4", "Santec 4CH", "Santec4Click", 1},
    {"Santec9", "Santec 9CH", "Santec9Click", 2},
    {"Santec16", "Santec 16CH", "Santec16Click", 3},
    {"SANYOCD163", "SANYO CD163", "SANYOCD163Click", 17},
    {"SENSORMATIC", "Sensormatic RV2216", "SENSORMATICClick", 5},
    {"TOSHIBA", "TOSHIBA JK-MX16", "TOSHIBAClick", 4},
    {"Vantage4", "Vantage VDX04", "Vantage4Click", 28},
    {"Vantage9", "Vantage VDX09", "Vantage9Click", 2},
    {"Vantage16", "Vantage VDX16", "Vantage16Click", 3},
    {"VCMT8009", "VCMT8009", "VCMT8009Click", 26},
    {"VCMT8016", "VCMT8016", "VCMT8016Click", 27},
    {"VideoLine4", "Videoline 4Ch", "VideoLine4Click", 13},
    {"VideoLine9", "Videoline 9Ch", "VideoLine9Click", 2},
    {"VideoLine16", "Videoline 16Ch", "VideoLine16Click", 3},
    {"VT04B", "VT04B", "VT04BClick", 1},
    {"VT04C", "VT04C", "VT04CClick", 1},
}};

// Example: for name AVE9 and handler AVE9Click, starts_with holds and substr(4) is Click, so the
// row passes. A handler spelt AVE9Clik would stop the build.
constexpr bool handlersFollowNames() {
    for (const MuxMenuEntry& entry : kEntries) {
        if (!entry.handler.starts_with(entry.name) || entry.handler.substr(entry.name.size()) != "Click") return false;
    }
    return true;
}
static_assert(handlersFollowNames(), "each handler is its entry's name with Click appended");

}  // namespace

// The span covers an array with static storage, so it stays valid after the call. It holds 49
// entries, with Off at index 0.
std::span<const MuxMenuEntry> muxMenuEntries() { return kEntries; }

}  // namespace shell
