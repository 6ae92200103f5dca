/*
 * Runs an export walk inside the exporter frame, with a sink claiming and settling its output.
 */
#include "export/ExportSink.h"

#include "export/ExporterFrame.h"

namespace exporting {

void runThroughSink(ExporterFrame& frame, ExportSink& sink, const std::function<void()>& walk) {
    frame.run([&] { return sink.claimOutput(); }, walk, [&] { sink.settle(); });
}

}  // namespace exporting
