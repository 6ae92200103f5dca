/*
 * Copies what one block header or picture record says into a reader's facts; each call overwrites
 * only its own fields, so the latest header and the latest picture decide them.
 */
#include "storage/RecordingFacts.h"

#include "storage/records/BlockRecords.h"
#include "storage/records/PictureRecord.h"

void TRecordingFacts::takeBlockFormat(uint8_t formatByte) {
    const bool wide = formatByte == records::kWideBlockFormat;
    RecordFormat = wide ? records::kMpeg4RecordFormat : formatByte;
    WideMode = wide ? records::kWideBlockFormat : 0;
}

void TRecordingFacts::takePicture(const TPictureRecord& picture) {
    PictureRateIndex = picture.PictureRateIndex;
    PictureRateTable = (picture.Flags & records::kPictureRateTableFlag) ? 1 : 0;
    // The sense is inverted: a set field flag gives 0.
    PictureModeFlag = (picture.Flags & records::kFieldPictureFlag) ? 0 : 1;
    AudioRateCode = picture.AudioRateCode;
    AudioChannelCode = picture.AudioChannelCode;
}
