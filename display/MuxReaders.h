// The multiplexer channel-code readers: find the camera number that an
// outside multiplexer stamped into a picture as dark and bright blocks near
// its top edge. The caller owns the picture and the channel value; the main
// form passes FrameBitmap and its MuxChannel with kMainFormMuxProfile, the
// export side its own picture and channel with kExportMuxProfile.
#pragma once

#include <array>
#include <optional>

#include "display/MuxReaderProfile.h"
#include "display/MuxReaderTables.h"
#include "display/PixelSource.h"

class QImage;

namespace display {

// For MuxType 1 to 29 runs that type's reader once on the picture; a
// recognised code stores its channel (0-based; -2 from type 4 for a code that
// names no camera), any other leaves the channel as it was. Other types read
// nothing and change nothing.
void DecodeMuxChannel(int muxType, const PixelSource& picture, const MuxReaderProfile& profile, int& channel);
void DecodeMuxChannel(int muxType, const QImage& picture, const MuxReaderProfile& profile, int& channel);

// What one reader saw, before its channel rule.
struct MuxCodeReading {
    std::optional<int> markRow;  // readers with a search strip only
    std::array<int, kMaxMuxCells> darkCounts{};
    int code = 0;
};

MuxCodeReading readMuxCode(const MuxReaderRow& reader, const PixelSource& picture, const MuxReaderProfile& profile);

}  // namespace display
