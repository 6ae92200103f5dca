// The export side's channel-code reader over its own picture.
#include "export/ExportMuxReader.h"

#include "display/MuxReaders.h"

namespace exporting {

int ExportMuxReader::DecodeMuxChannel(int muxType) {
    if (muxType == 0) return 0;
    if (muxType < 0 || muxType > display::kHighestMuxType) return -1;
    display::DecodeMuxChannel(muxType, workBitmap_, display::kExportMuxProfile, muxChannel_);
    return muxChannel_;
}

}  // namespace exporting
