#include "export/stages/PicturePlaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace exporting {
namespace {

int64_t bounded(int64_t place) { return std::min<int64_t>(place, INT32_MAX); }

}  // namespace

void PictureNumbers::lost(int64_t ownPictures) {
    lossSince_ = true;
    ownLost_ += ownPictures;
}

// Without a loss the files close up, as a picture skipped without one
// leaves no number free; after one, the frames since the last file give how
// many files the loss took, never fewer than the pictures known lost.
int64_t PictureNumbers::numberAt(int64_t place, double frames) const {
    const int64_t since = last_ ? place - last_->place : place;
    const std::optional<double> framesEach = framesAFile(frames);
    const int64_t byPlace = framesEach ? std::llround(double(since) / *framesEach) : 0;
    if (!last_) return lossSince_ ? std::max(ownLost_, byPlace) : 0;
    if (!lossSince_) return last_->number + 1;
    return last_->number + std::max(ownLost_ + 1, byPlace);
}

// Two files written with no loss between them measure the frames a file
// stands for.
void PictureNumbers::written(int64_t number, int64_t place) {
    if (last_ && !lossSince_) {
        measuredFrames_ += place - last_->place;
        ++measuredGaps_;
    }
    last_ = Written{number, place};
    lossSince_ = false;
    ownLost_ = 0;
}

std::optional<double> PictureNumbers::framesAFile(double frames) const {
    if (measuredGaps_ > 0 && measuredFrames_ > 0) return double(measuredFrames_) / double(measuredGaps_);
    if (frames > 0) return frames;
    return turnCycle();
}

void PictureNumbers::turnOf(int camera, int64_t place) {
    const auto last = lastTurns_.find(camera);
    if (last != lastTurns_.end() && place > last->second) turnSpans_[camera] = place - last->second;
    lastTurns_[camera] = place;
}

std::optional<double> PictureNumbers::turnCycle() const {
    if (turnSpans_.empty()) return std::nullopt;
    std::vector<int64_t> spans;
    for (const auto& [camera, span] : turnSpans_) spans.push_back(span);
    const auto middle = spans.begin() + std::ptrdiff_t((spans.size() - 1) / 2);
    std::nth_element(spans.begin(), middle, spans.end());
    return double(*middle);
}

void PicturePlaces::pictureLost() {
    advance(1);
    numbers_.lost(everyPictureNumbered_ ? 1 : 0);
}

void PicturePlaces::pictureSkipped() { advance(1); }

void PicturePlaces::blockLost(int64_t mostPictures) {
    if (lastFrames_ == 0)
        pendingLostPictures_ += mostPictures;
    else
        afterLoss_.blockLost(mostPictures * lastFrames_);
    numbers_.lost();
}

void PicturePlaces::blockLostHolding(int64_t pictures) {
    advance(std::max<int64_t>(pictures, 0));
    numbers_.lost(everyPictureNumbered_ ? std::max<int64_t>(pictures, 0) : 0);
    blockLostSincePlaced_ = true;
}

void PicturePlaces::rangeStartsAt(MomentSeconds recordingStart, int64_t picturesBefore) {
    rangeStart_ = RangeStart{recordingStart, std::max<int64_t>(picturesBefore, 0)};
}

void PicturePlaces::advance(int64_t pictures) {
    if (lastFrames_ == 0) {
        pendingSlots_ += pictures;
        return;
    }
    next_ = bounded(next_ + pictures * lastFrames_);
}

int64_t PicturePlaces::place(std::span<const uint8_t> record, int frames, int streamRate) {
    if (pendingSlots_ > 0) next_ = bounded(next_ + pendingSlots_ * frames);
    pendingSlots_ = 0;
    if (pendingLostPictures_ > 0) {
        // Only a loss before the first picture read needs the range's start:
        // otherwise the first picture read is the range's first.
        if (!placedAny_ && rangeStart_)
            afterLoss_.anchor(rangeStart_->recordingStart, -bounded(rangeStart_->picturesBefore * frames));
        afterLoss_.blockLost(pendingLostPictures_ * frames);
        pendingLostPictures_ = 0;
    }
    placedAny_ = true;
    blockLostSincePlaced_ = false;
    placed_ = bounded(afterLoss_.place(next_, record, streamRate));
    lastFrames_ = frames;
    next_ = bounded(placed_ + frames);
    return placed_;
}

int64_t PicturePlaces::placeLost(std::span<const uint8_t> record, int frames, int streamRate) {
    const int64_t at = place(record, frames, streamRate);
    numbers_.lost(everyPictureNumbered_ ? 1 : 0);
    return at;
}

}  // namespace exporting
