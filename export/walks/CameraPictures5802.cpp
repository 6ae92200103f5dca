/*
 * Walks the stream-header chain of a 5802 recording over the job's range for one camera, reads
 * each header's picture of that camera, and tells a Visitor where it goes. firstReadable scans
 * ahead without counting anything. walk goes along the chain again from the start, tallies lost
 * headers and pictures, reports progress, and advances number_ so that lost items keep their
 * places. Both build a fresh chain from the same first and last index, so they can be called one
 * after the other.
 */
#include "export/walks/CameraPictures5802.h"

#include <algorithm>

#include "export/run/ExportRun.h"
#include "export/run/RangeWalk.h"

namespace exporting {

CameraPictures5802::CameraPictures5802(RangeWalk& rangeWalk, const TEntryRow5802& entry)
    : run_(rangeWalk.run()),
      reader_(rangeWalk.reader()),
      tally_(rangeWalk.tally()),
      entry_(entry),
      camera_(run_.job().SelChannel),
      firstIndex_(uint32_t(std::max(run_.range().StartPosition, 0))) {
    // lastIndex_ stays empty when the end lies before the start, and both walks then return
    // without reading.
    if (run_.range().EndPosition >= int32_t(firstIndex_)) lastIndex_ = uint32_t(run_.range().EndPosition);
}

StreamChain5802 CameraPictures5802::chain() const {
    return StreamChain5802(reader_.nox(), reader_.disk(), entry_, firstIndex_, lastIndex_.value_or(firstIndex_));
}

CameraPictures5802::CameraPicture CameraPictures5802::read(const TBlockHeader5802& header) {
    const std::optional<size_t> item = header.cameraPictureItem(camera_);
    if (!item) return {};
    const std::optional<uint32_t> sector = header.itemSector(*item);
    // sizeCode stays -1 when there is no sector; otherwise it is readPicture's result, with the
    // picture left in the reader.
    return {.listed = true, .sector = sector, .sizeCode = sector ? reader_.readPicture(*sector) : -1};
}

std::optional<CameraPictures5802::FirstPicture> CameraPictures5802::firstReadable() {
    if (!lastIndex_) return std::nullopt;
    StreamChain5802 headers = chain();
    if (!headers.start()) return std::nullopt;
    // The range's first header is returned even when the readable picture belongs to a later
    // header.
    const TBlockHeader5802 rangeStart = headers.header();
    do {
        if (run_.terminated()) return std::nullopt;
        const CameraPicture picture = read(headers.header());
        if (picture.sizeCode != -1) return FirstPicture{picture.sizeCode, rangeStart};
    } while (headers.advance());
    return std::nullopt;
}

bool CameraPictures5802::walk(Visitor& visitor) {
    if (!lastIndex_) return true;
    StreamChain5802 headers = chain();
    if (headers.start()) {
        // The + 1 keeps a one-header range from dividing by zero. For example, indices 10 to 19
        // give a span of 10, and index 5 in the range shows 50.
        const uint64_t span = uint64_t(*lastIndex_ - firstIndex_) + 1;
        do {
            const LostHeaders& lost = headers.lostBefore();
            noteLostHeaders(tally_, lost);
            // Each lost header takes one JPEG number.
            number_ += lost.count;
            run_.progress().setProgress(int(std::min<uint64_t>(headers.indexInRange(), span) * 100 / span));
            if (run_.stopWhenTerminated()) return false;
            // Headers lie 13 frames apart, and a header's picture goes at firstFrame + 13. For
            // example, header 2 starts at frame 26 and its picture goes at 39.
            const int64_t firstFrame = int64_t(headers.indexInRange()) * kFramesPerStreamHeader;
            visitor.header(headers.header(), headers.sector(), firstFrame, lost.count > 0);
            takePicture(headers, firstFrame, visitor);
        } while (headers.advance());
    }
    const LostHeaders lostAfter = headers.lostAfter();
    noteLostHeaders(tally_, lostAfter);
    // A stream that links on past the end is noted only when no headers were lost after the last
    // one read.
    if (lostAfter.count == 0 && headers.linksPastTheEnd()) noteStreamPastEnd(tally_, headers.header().NextHeaderSector);
    return true;
}

// A picture that cannot be read whole, or whose item names no sector of any
// drive, is lost and keeps its number; one that only does not decode, or
// is of no size the recorder's pictures have, is left out.
void CameraPictures5802::takePicture(const StreamChain5802& headers, int64_t firstFrame, Visitor& visitor) {
    const CameraPicture picture = read(headers.header());
    // A header listing no picture of the camera takes no number.
    if (!picture.listed) return;
    const PicturePlace5802 place{.frame = firstFrame + kFramesPerStreamHeader, .number = number_};
    if (!picture.sector) {
        tally_.noteLostPicture(headers.sector(), PictureLoss::ItemOutsideBlock);
        ++number_;
    } else if (picture.sizeCode == -1) {
        tally_.skipUnreadable(*picture.sector);
        // An unreadable picture keeps its number only when the reader reports it lost; otherwise
        // it is left out.
        if (reader_.pictureLost()) ++number_;
    } else if (visitor.picture(place, picture.sizeCode, *picture.sector)) {
        ++number_;
    }
}

}  // namespace exporting
