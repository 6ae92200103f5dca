// What the block headers and picture records read last said about their
// recording. The reads of the disk tool fill the caller's value, and each
// reader keeps its own (the main form one, the export dialog's previews and
// the export worker their own), so a read of one never changes what another
// believes about the recording it shows.
#pragma once

#include <cstdint>

struct TPictureRecord;

struct TRecordingFacts {
    // From the block headers.
    int32_t RecordFormat = 0;  // a wide block's format 9 is kept as 8
    int32_t WideMode = 0;      // 9 after a wide block's header, else 0
    // From the picture records (never from a 5802 disk's, which do not carry them).
    int32_t PictureModeFlag = 0;  // 1 frame pictures, 0 field pictures
    int32_t PictureRateIndex = 0;
    int32_t PictureRateTable = 0;
    int32_t AudioRateCode = 0;
    int32_t AudioChannelCode = 0;

    // The format byte of a block header.
    void takeBlockFormat(uint8_t formatByte);
    void takePicture(const TPictureRecord& picture);
};
