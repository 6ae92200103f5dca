// Fuzz target for the MPEG-4 group path: the input is one group record, placed
// on an in-memory drive and decoded through a decode context over Tessel and
// xvid as the export and the viewer do: entered (its audio taken for the
// export), stepped forward to its last frame, stepped back, and each frame
// shown wrapped as an image. Each input gets a context of its own, so no
// decoder state carries over from one input to the next.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "display/Mpeg4DecodeContext.h"
#include "display/Mpeg4FrameView.h"
#include "storage/MemoryDrives.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4GroupReads.h"
#include "storage/TNoxTool.h"
#include "storage/records/Mpeg4Block.h"

namespace {

constexpr uint32_t kGroupSector = 8;
constexpr size_t kDriveBytes = size_t(kGroupSector) * TNoxTool::kSectorBytes + records::kMaxMpeg4RecordBytes;

struct Disk {
    MemoryDrives drives;
    TNoxTool tool{drives};
};

Disk& disk() {
    static Disk* const instance = new Disk();
    return *instance;
}

size_t touch(const display::Mpeg4DecodeContext& context, int sizeCode) {
    const std::optional<QSize> size = display::mpeg4FrameSize(sizeCode);
    if (!size) return 0;
    const QImage picture = display::wrapBmpStream(context.BmpStream(), *size);
    if (picture.isNull()) return 0;
    return size_t(picture.pixel(0, 0)) + size_t(picture.pixel(picture.width() - 1, picture.height() - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Disk& d = disk();
    std::vector<uint8_t>& drive = d.drives.drive(0);
    drive.assign(kDriveBytes, 0);
    std::memcpy(drive.data() + size_t(kGroupSector) * TNoxTool::kSectorBytes, data,
                std::min<size_t>(size, records::kMaxMpeg4RecordBytes));
    d.drives.clearTransfers();

    display::Mpeg4DecodeContext context;
    MemoryStream record;
    volatile size_t sink = 0;
    for (const int wanted : {0, 32, 2}) {
        context.setMpeg4WantedFrame(wanted);
        const int sizeCode =
            decodeMpeg4GroupAt(d.tool, context, Mpeg4GroupPlace::onDisk(0, kGroupSector),
                               wanted == 0 ? display::kMpeg4Export : display::kMpeg4Preview, record);
        sink = sink + touch(context, sizeCode);
    }
    return 0;
}
