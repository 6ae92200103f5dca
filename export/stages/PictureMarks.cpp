/*
 * Reads each record's GPS segment and a multiplexer's channel code, then draws the time stamp and
 * the overlay onto the exported picture. The fix and signals stored by readPictureGps are the ones
 * drawOverlay draws, so the read must come first for each record.
 */
#include "export/stages/PictureMarks.h"

#include "export/ExportReporter.h"
#include "export/reading/ExportReader.h"
#include "export/stages/PictureTimeStamp.h"
#include "telemetry/SnapshotOverlay.h"

namespace exporting {

void PictureMarks::clearTelemetry() {
    // Only the fix's valid flag and the signals are cleared.
    gps_.GpsRecord.GpsValid = 0;
    gps_.VehicleSignals = 0;
    reporter_.clearTelemetry();
}

void PictureMarks::readPictureGps() {
    reporter_.passPictureTelemetry(telemetry::readPictureGps(reader_.record(), gps_));
}

std::optional<int> PictureMarks::muxCamera(const QImage& decoded) {
    const int muxType = int(job_.request.MuxType);
    if (muxType == 0) return std::nullopt;
    muxReader_.setWorkBitmap(decoded);
    muxReader_.DecodeMuxChannel(muxType);
    return muxReader_.muxChannel();
}

void PictureMarks::drawOverlay(QImage& picture, int timeOrder) {
    drawPictureTime(picture, pictureTimeText(reader_.record(), timeOrder));
    // The job's overlay state is copied and given this record's fix, signals and speed unit, so
    // the job's own state stays as it was.
    telemetry::SnapshotOverlayState overlay = job_.overlay;
    overlay.VehicleSignals = gps_.VehicleSignals;
    overlay.GpsRecord = gps_.GpsRecord;
    overlay.GpsSpeedUnit = gps_.GpsSpeedUnit;
    telemetry::DrawSnapshotOverlay(picture, job_.overlayFont, overlay);
}

}  // namespace exporting
