// Where one reader of pictures stands in a recording: the block and picture
// item, the picture's sector address and the headers of the block being read
// (the MPEG-4 frame it wants is its decode context's). Each reader owns its
// own value (the live view one, the export worker another), so the two never
// read through each other's position or headers.
#pragma once

#include <array>
#include <cstdint>

#include "storage/records/BlockHeader5802.h"
#include "storage/records/BlockRecords.h"

struct PictureReadState {
    // Recording files are read 2060 bytes at a time from a block's start: the
    // header and the 12 bytes behind it.
    static constexpr size_t kBlockHeaderBufferBytes = records::kBlockHeaderBytes + 12;

    int32_t CurBlock = 0;     // 2 MB block of the entry that holds the picture
    uint32_t CurPicture = 0;  // picture item inside CurBlock
    uint32_t CurPicAddr = 0;  // sector address of the picture: the block's base plus the item's offset
    std::array<uint8_t, kBlockHeaderBufferBytes> BlockHeader{};
    std::array<uint8_t, records::kBlockHeaderBytes> WideBlockHeader{};
    std::array<uint8_t, records::kStreamHeaderBytes> StreamBlockHeader{};
    uint32_t NotedSector = 0;      // the sector a single-sector read of a stream header took last
};
