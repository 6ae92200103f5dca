// What a JPEG recording's export reads off each picture record besides its
// pictures, and draws onto the picture it makes: the GPS segment and
// vehicle signals, passed on to the main form; the camera a multiplexer's
// channel code names; and the time stamp with the overlay of the fix and
// signals.
#pragma once

#include <QImage>

#include <optional>

#include "export/ExportJob.h"
#include "export/ExportMuxReader.h"
#include "telemetry/PictureGps.h"

namespace exporting {

class ExportReader;
class ExportReporter;

class PictureMarks {
public:
    // The records are those the reader reads.
    PictureMarks(const ExportJob& job, ExportReporter& reporter, const ExportReader& reader)
        : job_(job), reporter_(reporter), reader_(reader) {}

    // Clears the fix and the signals at the start of an export that draws the overlay.
    void clearTelemetry();
    // Decodes the GPS segment of the record just read and passes it on.
    void readPictureGps();
    // Runs the channel-code reader over the decoded picture and gives the
    // camera (from 0) it names; none without a multiplexer, where every
    // picture is the chosen camera's.
    std::optional<int> muxCamera(const QImage& decoded);
    // The time text in the order (1 month first) and the overlay of the
    // record just read.
    void drawOverlay(QImage& picture, int timeOrder);

private:
    const ExportJob& job_;
    ExportReporter& reporter_;
    const ExportReader& reader_;
    telemetry::GpsDecodeState gps_;
    ExportMuxReader muxReader_;
};

}  // namespace exporting
