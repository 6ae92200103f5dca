/*
 * Reads a group's record from a file at sector x 512 bytes or from a drive sector, then hands it
 * to the decoder, skipping the read for a group the decoder holds.
 */
#include "storage/Mpeg4GroupReads.h"

#include "storage/MemoryStream.h"
#include "storage/TNoxTool.h"

int readMpeg4Group(TNoxTool& tool, const Mpeg4GroupPlace& place, MemoryStream& record) {
    const int bytes = place.file
                          ? tool.ReadFileRecord(record, place.path, uint64_t(place.sector) * TNoxTool::kSectorBytes)
                          : tool.ReadRecord(place.drive, place.sector, record);
    // A read of 0 bytes counts as a failure too.
    if (bytes <= 0) {
        record.clear();
        return -1;
    }
    return bytes;
}

int decodeMpeg4GroupAt(TNoxTool& tool, Mpeg4FrameDecoder& decoder, const Mpeg4GroupPlace& place, int mode,
                       MemoryStream& record) {
    // Clearing first makes a held group, or a failed read, pass an empty record and no earlier
    // group's bytes.
    record.clear();
    if (!decoder.holds(place)) readMpeg4Group(tool, place, record);
    return decoder.decodeGroup(place, record.bytes(), mode);
}
