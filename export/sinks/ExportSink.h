// The last stage of an export: where its pictures go. A walk over a
// recording does the reads, counts the losses and places every picture once;
// it hands each placed picture to a sink, which makes one kind of output of
// it (an AVI video with sound, numbered JPEG files). A walk and a sink make
// an exporter: a new kind of output is a new sink.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "export/SnapshotJpeg.h"
#include "export/avi/TMuLawWavHeader.h"
#include "export/stages/FrameStepTables.h"

namespace exporting {

class ExportRun;
class RangeWalk;

// What the range's first picture tells a sink that sizes its output by it:
// the video stream's shape (none: the picture has a size no stream has) and
// whether the range has sound, and its format (none: no format is known
// for it, and no sound can be written).
struct StreamStart {
    std::optional<AviStreamShape> video;
    bool sound = false;
    std::optional<WaveFormatEx> soundFormat;
};

// The decode, composition and stamp of one placed picture, composed the way
// its family composes it for each shape of output.
class PictureStage {
public:
    virtual ~PictureStage() = default;
    // Composed into a video frame of the stream's size, and stamped.
    virtual void composeFrame(QImage& frame) = 0;
    // Composed on a canvas of its own, and stamped; null where no
    // composition names its size.
    virtual QImage composePicture() = 0;
};

struct PlacedPicture {
    int64_t place;  // its frame in the video (0 from a walk that places none for its sink)
    // Its number, from 0, among the files of the chosen camera's pictures,
    // should it become one: the walk counts the number taken once the sink
    // took the chosen camera's picture, so one that does not decode leaves
    // it to the next.
    int64_t number;
    std::span<const uint8_t> record;  // what leads a picture file of it (empty: nothing)
    SnapshotLead lead;
    bool chosen;  // the chosen camera's: the others only pass
    PictureStage& stage;
};

class ExportSink {
public:
    virtual ~ExportSink() = default;

    // The output's name and the question before what is there is replaced;
    // false when the operator keeps it.
    virtual bool claimOutput() = 0;
    // The sink needs the range's first picture that reads before it begins.
    virtual bool sizedByFirstPicture() const = 0;
    // The range's start is read: the output is made.
    virtual void begin(const StreamStart& start) = 0;
    virtual void take(const PlacedPicture& picture) = 0;
    // The walk reads the recording's sound for this sink (a sound that
    // cannot be read is then lost from the export).
    virtual bool takesSound() const { return false; }
    // Sound after the sound given before, or from the frame index `from`.
    virtual void takeSound(std::span<const uint8_t> /*sound*/, std::optional<int32_t> /*from*/) {}
    // Silence of as many samples after the sound given before.
    virtual void takeSilence(int64_t /*samples*/) {}
    // A picture read that did not decode still moves the progress.
    virtual bool progressPastUndecodable() const { return false; }
    // After each unit of the range.
    virtual void unitDone() {}
    // The walk passed the range's end.
    virtual void rangeDone() {}
    // The run ended with its result: what of the output stays.
    virtual void settle() = 0;
};

// The run of one export: the sink's output claimed (else declined), the walk
// guarded, and the sink settled by the result.
void runThroughSink(ExportRun& run, ExportSink& sink, const std::function<void()>& walk);

// No picture of the range shapes a video. The range is walked by
// `walkLosses` into a sink that keeps nothing, so that each of its losses is
// traced, and the export stops without an output: with text 5 when pictures
// or blocks of it were lost, as nothing of it could be read; with text 6,
// the video not set up, when none was (what read is of no size a video
// has); as cancelled when the walk was.
[[noreturn]] void stopWithoutVideo(RangeWalk& rangeWalk, const std::function<void(ExportSink& nothing)>& walkLosses);

}  // namespace exporting
