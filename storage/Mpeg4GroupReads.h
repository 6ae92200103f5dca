// The reads of an MPEG-4 group's record that each reader of groups makes
// through the disk tool it is given, into a record of its own, before its
// decoding takes the record.
#pragma once

#include "storage/Mpeg4FrameDecoder.h"

class MemoryStream;
class TNoxTool;

// The group's record, whole, into `record`: the bytes read, or -1 with the
// record left empty, so nothing of an earlier group passes for its bytes.
int readMpeg4Group(TNoxTool& tool, const Mpeg4GroupPlace& place, MemoryStream& record);

// The group at the place decoded, its record read first unless the decoder
// holds the group already; the size code of the decode.
int decodeMpeg4GroupAt(TNoxTool& tool, Mpeg4FrameDecoder& decoder, const Mpeg4GroupPlace& place, int mode,
                       MemoryStream& record);
