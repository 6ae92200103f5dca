#include "export/stages/FramesAfterLoss.h"

#include <algorithm>
#include <cstddef>

#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

// A picture record and an MPEG-4 group record both carry their time at
// byte 12.
std::optional<MomentSeconds> recordMoment(std::span<const uint8_t> record) {
    const std::optional<TRecTime> time = records::ByteReader(record).field<&TPictureRecord::Time>();
    if (!time) return std::nullopt;
    return recorderMoment(*time);
}

}  // namespace

void FramesAfterLoss::blockLost(int64_t mostFrames) { lostFrames_ += std::max<int64_t>(mostFrames, 0); }

void FramesAfterLoss::anchor(MomentSeconds second, int64_t position) {
    if (!secondStart_) secondStart_ = SecondStart{second, position};
}

int64_t FramesAfterLoss::place(int64_t counted, std::span<const uint8_t> record, int framesPerSecond) {
    const std::optional<MomentSeconds> moment = recordMoment(record);
    int64_t position = counted;
    // A time that is no date, or one before the anchor, says nothing: the
    // count of pictures stands.
    if (lostFrames_ > 0 && moment && secondStart_ && framesPerSecond > 0) {
        // Seconds past the most the loss could hold say no more, and keep
        // the product in range.
        const int64_t seconds = std::clamp<int64_t>(moment->value - secondStart_->second.value, 0, lostFrames_);
        const int64_t byTime = secondStart_->position + seconds * framesPerSecond;
        position = std::clamp(byTime, counted, counted + lostFrames_);
    }
    lostFrames_ = 0;
    if (moment && (!secondStart_ || secondStart_->second != *moment)) secondStart_ = SecondStart{*moment, position};
    return position;
}

}  // namespace exporting
