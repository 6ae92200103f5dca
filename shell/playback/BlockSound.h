// The sound of the block on show, read when the Play button starts playback:
// the audio part (item 0) of the current block from the share of its
// pictures still to come, from the disk or from the recording file.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <span>
#include <string>

class TNoxTool;

namespace shell {

struct BlockSoundSource {
    bool fileMode = false;
    std::string filePath{};  // File Mode: the recording file
    int drive = -1;          // Disk Mode: the drive and the entry's first sector
    uint32_t entryFirstSector = 0;
    int32_t curBlock = 0;
    uint32_t curPicture = 0;
    std::span<const uint8_t> blockHeader{};  // the current block's header
    int32_t RecordFormat = 0;
    std::span<const uint8_t> mpeg4Block{};  // the last MPEG-4 block read (Disk Mode)
};

// The audio bytes to start; empty when the block carries no audio part, the
// MPEG-4 decoding hands it over itself, or the part cannot be read.
QByteArray readBlockSound(TNoxTool& tool, const BlockSoundSource& source);

}  // namespace shell
