// The JPEG-files sink: every picture of the chosen camera handed on as a
// JPEG file of its own in a folder, composed on its own canvas and numbered
// by its place, so pictures lost leave their numbers free.
#pragma once

#include <cstdint>

#include "export/ExportSink.h"
#include "export/JpgSequenceOutput.h"

namespace exporting {

class JpgFilesSink final : public ExportSink {
public:
    // firstNumber: the number of the file of the picture numbered 0.
    JpgFilesSink(ExporterFrame& frame, bool disableSaveWhileAsking, int32_t firstNumber)
        : output_(frame, firstNumber), disableSaveWhileAsking_(disableSaveWhileAsking) {}

    bool claimOutput() override { return output_.claimFolder(disableSaveWhileAsking_); }
    bool sizedByFirstPicture() const override { return false; }
    void begin(const StreamStart&) override { output_.createFolder(); }
    void take(const PlacedPicture& picture) override;
    void settle() override { output_.settle(); }

private:
    JpgSequenceOutput output_;
    bool disableSaveWhileAsking_;
};

}  // namespace exporting
