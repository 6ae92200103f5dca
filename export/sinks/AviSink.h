// The AVI sink: the export's pictures as one AVI video, in parts at the size
// cap, with its sound. The stream is sized by the range's first picture;
// each picture handed on is composed into a frame of that size and written
// at its place, so the video plays as long as the recording did.
#pragma once

#include <QImage>

#include <optional>
#include <string>

#include "export/avi/AviPartWriter.h"
#include "export/sinks/AviExportRun.h"
#include "export/sinks/ExportSink.h"

namespace exporting {

struct AviSinkRules {
    bool batchNaming;  // Export All names the output and never asks before replacing
    UnfinishedAvi unfinished;
    bool saveDisabledWhileAsking;  // Save stays disabled while a replace question is open
    bool stopsOnLowSpace;          // the low-space stop between units
    bool refusedSoundStops;        // a sound chunk the file refuses ends the export, else costs only itself
    int keyFrameEvery;
};

class AviSink final : public ExportSink {
public:
    AviSink(ExportRun& run, const AviSinkRules& rules) : run_(run), rules_(rules) {}

    bool claimOutput() override;
    bool sizedByFirstPicture() const override { return true; }
    void begin(const StreamStart& start) override;
    void take(const PlacedPicture& picture) override;
    bool takesSound() const override { return true; }
    void takeSound(std::span<const uint8_t> sound, std::optional<int32_t> from) override;
    void takeSilence(int64_t samples) override;
    bool progressPastUndecodable() const override { return true; }
    void unitDone() override;
    void rangeDone() override;
    void settle() override;

private:
    void soundWritten(AviWriteResult written) const;

    ExportRun& run_;
    const AviSinkRules& rules_;
    bool batch_ = false;
    std::string folder_;
    std::string base_;
    std::optional<AviPartWriter> writer_;
    bool sound_ = false;
    QImage frameImage_;
};

}  // namespace exporting
