// The installed families that stand in for the Windows fonts the forms ask
// for by name.
#pragma once

namespace shell {

// Liberation Sans has Arial's advance widths; fontconfig's metric aliases
// already give it for "Arial" once it is installed.
inline constexpr char kArialMetricFamily[] = "Liberation Sans";

// "MS Sans Serif" would fall to fontconfig's default sans-serif family, whose
// wider digits cut the seconds off the 5802 lists' times. Those lists have the
// columns of the Arial list, so Arial's metric twin stands in for it as well.
// Runs once, before any form exists.
void installFontSubstitutes();

}  // namespace shell
