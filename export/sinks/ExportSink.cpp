#include "export/sinks/ExportSink.h"

#include "export/run/ExportRun.h"
#include "export/run/ExportStop.h"
#include "export/run/RangeWalk.h"

namespace exporting {
namespace {

// Takes the pictures handed on and keeps none: the walk into it only meets
// what the range lost. It reads no sound.
class KeepsNothing final : public ExportSink {
public:
    bool claimOutput() override { return true; }
    bool sizedByFirstPicture() const override { return false; }
    void begin(const StreamStart&) override {}
    void take(const PlacedPicture&) override {}
    void settle() override {}
};

}  // namespace

void runThroughSink(ExportRun& run, ExportSink& sink, const std::function<void()>& walk) {
    run.perform([&] { return sink.claimOutput(); }, walk, [&] { sink.settle(); });
}

// The walk ends as cancelled, or with text 5 as it wrote no picture.
void stopWithoutVideo(RangeWalk& rangeWalk, const std::function<void(ExportSink& nothing)>& walkLosses) {
    KeepsNothing nothing;
    walkLosses(nothing);
    if (!rangeWalk.run().terminated() && !rangeWalk.tally().lostAny()) throw ExportStop{kAviSetupFailed};
    throw ExportStop{rangeWalk.run().result()};
}

}  // namespace exporting
