/*
 * Builds the display texts for a GPS fix: the main window's speed and position labels, the three
 * lines drawn over a saved picture, and the flags for the signal icons. Speed is turned into km/h
 * when the record holds knots, then into miles when asked. It is printed with at most one digit
 * after the point, followed by a unit ending. Positions are printed as degrees, minutes and
 * fraction, with the hemisphere letter taken from the record's flags. gpsInfoTexts leaves a label
 * empty for an invalid fix, an out-of-range speed or a hidden position; overlayTexts always fills
 * all three lines.
 */
#include "telemetry/GpsTexts.h"

#include <algorithm>
#include <cstdio>

namespace telemetry {
namespace {

// Multiplier from km to miles: 100 km/h reads "62.5 MPH".
constexpr double kMilesPerKm = 0.625;
// Compared with the km/h value before any mile conversion; the limit itself still shows.
constexpr double kShownSpeedLimit = 240;
// Inclusive degree limits: 90 and 180 still show, 91 and 181 hide the whole position.
constexpr unsigned kLatitudeLimit = 90;
constexpr unsigned kLongitudeLimit = 180;

// afterFraction ends a number that already has a point; wholeNumber adds the ".0" that an integer
// lacks.
struct SpeedEndings {
    const char* afterFraction;
    const char* wholeNumber;
};
constexpr SpeedEndings kLabelKmPerHour{" Km/H", ".0 Km/H"};
constexpr SpeedEndings kLabelMph{" MPH", ".0 MPH"};
constexpr SpeedEndings kOverlayKmPerHour{" Km/H", ".0 Km/H "};
constexpr SpeedEndings kOverlayMph{" MPH", ".0 MPH"};

// Record speed is in the given unit; only knots needs converting, anything else passes through as
// km/h.
double kmPerHourOf(const TGpsRecord& record, SpeedUnit unit) {
    return unit == SpeedUnit::Knots ? record.Speed * kKmPerKnot : record.Speed;
}

// The number in general format with up to 15 significant digits, cut one
// digit after the point: 36.5 reads "36.5", 100 "100.0", 12.3456 "12.3".
std::string speedText(double kmPerHour, bool speedInMph, const SpeedEndings& kmEndings,
                      const SpeedEndings& mphEndings) {
    char number[64];
    std::snprintf(number, sizeof number, "%.15g", speedInMph ? kmPerHour * kMilesPerKm : kmPerHour);
    std::string text = number;
    const SpeedEndings& endings = speedInMph ? mphEndings : kmEndings;
    const size_t point = text.find('.');
    // An integer such as 100 has no point, so it gets ".0" from the ending: "100.0 Km/H".
    if (point == std::string::npos) return text + endings.wholeNumber;
    // Cuts rather than rounds: "12.39" has its point at 2 and is resized to 4 characters, "12.3".
    text.resize(std::min(text.size(), point + 2));
    return text + endings.afterFraction;
}

// The formats take degrees as is, minutes with at least two digits and the fraction with at least
// four: 51, 7, 123 gives "Lat  51.07.0123 N".
std::string positionText(const char* format, int degrees, int minutes, int fraction) {
    char text[64];
    std::snprintf(text, sizeof text, format, degrees, minutes, fraction);
    return text;
}

std::string latitudeText(const TGpsRecord& r, const char* north, const char* south) {
    return positionText(r.LatitudeSouth ? south : north, r.LatitudeDegrees, r.LatitudeMinutes, r.LatitudeFraction);
}

std::string longitudeText(const TGpsRecord& r, const char* east, const char* west) {
    return positionText(r.LongitudeWest ? west : east, r.LongitudeDegrees, r.LongitudeMinutes, r.LongitudeFraction);
}

// A position of all zeros counts as no position, and so does one with degrees past either limit.
bool positionShown(const TGpsRecord& r) {
    const bool allZero = r.LatitudeDegrees == 0 && r.LatitudeMinutes == 0 && r.LatitudeFraction == 0 &&
                         r.LongitudeDegrees == 0 && r.LongitudeMinutes == 0 && r.LongitudeFraction == 0;
    return !allZero && r.LatitudeDegrees <= kLatitudeLimit && r.LongitudeDegrees <= kLongitudeLimit;
}

}  // namespace

GpsInfoTexts gpsInfoTexts(const TGpsRecord& record, SpeedUnit unit, bool speedInMph) {
    GpsInfoTexts texts;
    // All three stay empty, so every label keeps its old text.
    if (record.GpsValid == 0) return texts;
    const double kmPerHour = kmPerHourOf(record, unit);
    // Negative speeds are skipped as well.
    if (kmPerHour >= 0 && kmPerHour <= kShownSpeedLimit)
        texts.speed = speedText(kmPerHour, speedInMph, kLabelKmPerHour, kLabelMph);
    // The speed may already be set when the position is hidden; it is returned with both position
    // texts empty.
    if (!positionShown(record)) return texts;
    texts.latitude = latitudeText(record, "Lat  %d.%0.2d.%0.4d N", "Lat  %d.%0.2d.%0.4d S");
    texts.longitude = longitudeText(record, "Lon %d.%0.2d.%0.4d E", "Lon %d.%0.2d.%0.4d W");
    return texts;
}

// No validity or range checks here; DrawSnapshotOverlay checks GpsValid before calling.
OverlayTexts overlayTexts(const TGpsRecord& record, SpeedUnit unit, bool speedInMph) {
    return {
        .latitude = latitudeText(record, "LAT  %d.%0.2d.%0.4d N", "LAT  %d.%0.2d.%0.4d S"),
        .longitude = longitudeText(record, "LON %d.%0.2d.%0.4d E", "LON %d.%0.2d.%0.4d W"),
        .speed = speedText(kmPerHourOf(record, unit), speedInMph, kOverlayKmPerHour, kOverlayMph),
    };
}

// Bit 1 lights both indicators, so 6 (bits 1 and 2) turns on left and right, and 5 turns on stop
// and left.
SignalIcons signalIconsFor(int32_t signalBits) {
    return {
        .stop = (signalBits & 1) != 0,
        .left = (signalBits & (4 | 2)) != 0,
        .right = (signalBits & (8 | 2)) != 0,
    };
}

}  // namespace telemetry
