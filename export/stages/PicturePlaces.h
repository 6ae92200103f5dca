// Where each picture of a range lies in its export, for the AVI and the
// JPEG-sequence export of a recording alike: one computation gives a
// picture's frame in the video and its number among the files, so the two
// can never disagree.
//
// A picture's place is a frame of the video's stream. Pictures follow each
// other by the frames each stands for; a picture lost keeps its slot, and
// the first picture read after a lost block goes where its recorded time
// puts it (FramesAfterLoss). A picture written as a file takes the number
// after the last file's; after a loss, the number its place gives, counted
// in the frames that lay between the files written before (so that a
// multiplexed camera's files count that camera's pictures, not every
// camera's), or before two were, in the frames the multiplexer's cameras
// take to come round to their turn again.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "export/stages/FramesAfterLoss.h"

namespace exporting {

// The numbers of the files written at places: the next number, or after a
// loss the number the place gives.
class PictureNumbers {
public:
    // A loss between the last file and the next: `ownPictures` of them were
    // certainly of the pictures that become files (their item names the
    // camera written, or every picture is written).
    void lost(int64_t ownPictures = 0);

    // The number, from 0, the file of the picture at the place takes.
    // `frames`: the frames a picture stands for (0: not known), which counts
    // the places of a loss until files written one after the other tell
    // how many frames lie between two; where it is not known, the cycle of
    // a multiplexer's turns does.
    int64_t numberAt(int64_t place, double frames) const;
    // The file of the picture at the place was written under the number
    // numberAt gave it: the next number follows it.
    void written(int64_t number, int64_t place);
    // The camera of a multiplexer had its turn at the place.
    void turnOf(int camera, int64_t place);

private:
    std::optional<double> framesAFile(double frames) const;
    // The frames a multiplexer takes to come round to a camera again: of
    // the spans each camera's last two turns lay apart, the middle one, so
    // a camera whose turn between was lost (or a picture whose code named
    // the camera before it) does not decide it.
    std::optional<double> turnCycle() const;

    struct Written {
        int64_t number;
        int64_t place;
    };
    std::optional<Written> last_;
    bool lossSince_ = false;
    int64_t ownLost_ = 0;
    int64_t measuredFrames_ = 0;  // between files written with no loss between them
    int64_t measuredGaps_ = 0;
    std::map<int, int64_t> lastTurns_;  // each camera's last turn's place
    std::map<int, int64_t> turnSpans_;  // the frames between each camera's last two turns
};

class PicturePlaces {
public:
    // everyPictureNumbered: every picture of the range becomes a file, so a
    // picture lost was one of them; not so where a multiplexer's cameras
    // take turns and only the pictures read tell whose they are.
    explicit PicturePlaces(bool everyPictureNumbered) : everyPictureNumbered_(everyPictureNumbered) {}

    // A picture of the range lost: its slot stays free, and so does its
    // number when it was one of the files.
    void pictureLost();
    // A picture left out without a loss (it reads, but is no picture to
    // show): its slot stays empty, the next file takes its number.
    void pictureSkipped();
    // The picture placed last is of this camera of a multiplexer, whose
    // cameras take turns: where a picture whose camera cannot be read was
    // lost, the turns tell whether it was the chosen camera's, so its
    // number stays free exactly where its slot in the video does.
    void turnOf(int camera) { numbers_.turnOf(camera, placed_); }
    // A block lost that held at most this many pictures.
    void blockLost(int64_t mostPictures);
    // A block lost that held this many of the range's pictures: their slots
    // stay free, as their numbers do where each picture is one of the
    // files. The block's sound is lost with it.
    void blockLostHolding(int64_t pictures);
    // Where the range begins in its recording: the recording's first picture
    // was recorded in the second, and `picturesBefore` of its pictures lie
    // before the range's first. When the range's first pictures are lost
    // with their block, the first picture read goes where its time puts it
    // against that start, as the clean export placed it.
    void rangeStartsAt(MomentSeconds recordingStart, int64_t picturesBefore);

    // The next picture placed follows a loss, and goes where its time says.
    bool nextFollowsLoss() const {
        return afterLoss_.nextFollowsLoss() || pendingLostPictures_ > 0 || blockLostSincePlaced_;
    }
    bool placedAny() const { return placedAny_; }
    // The place the count of pictures gives the next picture.
    int64_t next() const { return next_; }

    // The place of the picture read, whose record carries its time at byte
    // 12, and which stands for `frames` frames of a stream of the rate.
    int64_t place(std::span<const uint8_t> record, int frames, int streamRate);
    // A picture lost whose record still reads, and tells its time: it takes
    // its place as a picture read does, and its number stays free.
    int64_t placeLost(std::span<const uint8_t> record, int frames, int streamRate);
    // The number, from 0, the file of the picture placed last takes, and the
    // file written under it.
    int64_t number() const { return numbers_.numberAt(placed_, everyPictureNumbered_ ? lastFrames_ : 0); }
    void numberTaken(int64_t number) { numbers_.written(number, placed_); }

private:
    // The slots held for pictures lost before any picture read told how many
    // frames a picture stands for.
    void advance(int64_t pictures);

    bool everyPictureNumbered_;
    FramesAfterLoss afterLoss_;
    PictureNumbers numbers_;
    int64_t next_ = 0;
    int64_t placed_ = 0;
    int lastFrames_ = 0;
    int64_t pendingSlots_ = 0;
    // Pictures of blocks lost before any picture read told how many frames
    // a picture stands for.
    int64_t pendingLostPictures_ = 0;
    bool blockLostSincePlaced_ = false;
    struct RangeStart {
        MomentSeconds recordingStart;
        int64_t picturesBefore;
    };
    std::optional<RangeStart> rangeStart_;
    bool placedAny_ = false;
};

}  // namespace exporting
