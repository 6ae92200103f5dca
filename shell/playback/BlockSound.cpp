/*
 * Reads the audio part of the block on show for playback. The header's AudioPartFlag and ItemCount
 * decide whether there is one, and item 0's offset places it within the block's sectors. The bytes
 * come from the recording file or the drive through TNoxTool into a MemoryStream, which is copied
 * into the returned QByteArray.
 */
#include "shell/playback/BlockSound.h"

#include "storage/MemoryStream.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/Mpeg4Block.h"

namespace shell {

QByteArray readBlockSound(TNoxTool& tool, const BlockSoundSource& source) {
    const records::ByteReader header(source.blockHeader);
    const uint32_t items = header.field<&TBlockHeader::ItemCount>().value_or(0);
    if (header.field<&TBlockHeader::AudioPartFlag>().value_or(0) != 1 || items == 0) return {};
    if (source.curBlock < 0) return {};
    const uint16_t partOffset = TBlockHeader::itemOffsetIn(source.blockHeader, 0).value_or(0);
    // For example, block 3 with item 0 at offset 5 starts at sector 3 × kBlockSectors + 5, counted
    // from the entry's start.
    const uint64_t partSector = uint64_t(source.curBlock) * records::kBlockSectors + partOffset;
    MemoryStream stream;
    int length = -1;
    if (source.fileMode) {
        // File Mode addresses the file in bytes, so the sector is scaled by kSectorBytes.
        length = tool.ReadFileRecordPartToStream(source.filePath, stream, partSector * TNoxTool::kSectorBytes, items,
                                                 source.curPicture);
    } else {
        // An MPEG-4 block that carries its own audio has it started by the MPEG-4 decoding.
        const records::ByteReader mpeg4(source.mpeg4Block);
        const bool ownAudio = mpeg4.field<&TMpeg4Block::AudioOffset>().value_or(0) != 0;
        if (source.RecordFormat == records::kMpeg4RecordFormat && ownAudio) {
            return {};
        }
        const uint64_t sector = source.entryFirstSector + partSector;
        // The drive read takes a 32-bit sector, so a larger sum gives no sound instead of a
        // wrapped sector.
        if (sector > UINT32_MAX) return {};
        length = tool.ReadRecordPartToStream(source.drive, uint32_t(sector), stream, items, source.curPicture);
    }
    // A failed read or a length beyond the stream's bytes yields no sound.
    if (length <= 0 || size_t(length) > stream.size()) return {};
    return QByteArray(reinterpret_cast<const char*>(stream.data()), length);
}

}  // namespace shell
