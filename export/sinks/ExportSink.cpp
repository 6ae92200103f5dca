#include "export/sinks/ExportSink.h"

#include "export/run/ExportStop.h"
#include "export/run/ExporterFrame.h"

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

void runThroughSink(ExporterFrame& frame, ExportSink& sink, const std::function<void()>& walk) {
    frame.run([&] { return sink.claimOutput(); }, walk, [&] { sink.settle(); });
}

// The walk ends as cancelled, or with text 5 as it wrote no picture.
void stopWithoutVideo(ExporterFrame& frame, const std::function<void(ExportSink& nothing)>& walkLosses) {
    KeepsNothing nothing;
    walkLosses(nothing);
    if (!frame.terminated() && !frame.lostAny()) throw ExportStop{kAviSetupFailed};
    throw ExportStop{frame.result()};
}

}  // namespace exporting
