// The JPEG-files sink: every picture of the chosen camera handed on as a
// JPEG file of its own in a folder, composed on its own canvas, encoded
// behind the recorder's own picture header as every such export keeps it,
// and numbered by its place, so pictures lost leave their numbers free.
#pragma once

#include <cstdint>

#include "export/sinks/ExportSink.h"
#include "export/sinks/NumberedFiles.h"

namespace exporting {

// What a family asks of an output of numbered picture files.
struct PictureFileRules {
    bool saveDisabledWhileAsking;  // Save stays disabled while the folder question is open
    int32_t firstNumber;           // the number of the file of the picture numbered 0
};

class JpgFilesSink final : public ExportSink {
public:
    static constexpr const char* kExtension = ".jpg";

    JpgFilesSink(ExportRun& run, const PictureFileRules& rules)
        : output_(run, rules.firstNumber, kExtension), saveDisabledWhileAsking_(rules.saveDisabledWhileAsking) {}

    bool claimOutput() override { return output_.claimFolder(saveDisabledWhileAsking_); }
    bool sizedByFirstPicture() const override { return false; }
    void begin(const StreamStart&) override { output_.createFolder(); }
    void take(const PlacedPicture& picture) override;
    void settle() override { output_.settle(); }

private:
    NumberedFiles output_;
    bool saveDisabledWhileAsking_;
};

}  // namespace exporting
