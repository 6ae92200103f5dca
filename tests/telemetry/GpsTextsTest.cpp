// What a fix shows: the main window's labels, the lines over saved pictures,
// the vehicle status window's record and texts, and the signal icons.
#include <gtest/gtest.h>

#include <cstring>

#include "telemetry/GpsTexts.h"
#include "telemetry/VehicleRecord.h"

namespace {

using telemetry::SpeedUnit;

// A valid fix at 25 03.0412 N, 121 30.5000 E with time fields zero; only speed and the two degree
// values vary.
TGpsRecord fixAt(float speed, uint16_t latitudeDegrees = 25, uint16_t longitudeDegrees = 121) {
    TGpsRecord r{};
    r.GpsValid = 1;
    r.Speed = speed;
    r.LatitudeDegrees = latitudeDegrees;
    r.LatitudeMinutes = 3;
    r.LatitudeFraction = 412;
    r.LongitudeDegrees = longitudeDegrees;
    r.LongitudeMinutes = 30;
    r.LongitudeFraction = 5000;
    return r;
}

// unit is the unit the record's speed is stored in, and mph asks for the label in MPH. A null
// expected text means gpsInfoTexts leaves that optional empty, so the label keeps its old text.
struct InfoCase {
    const char* name;
    TGpsRecord record;
    SpeedUnit unit = SpeedUnit::KmPerHour;
    bool mph = false;
    const char* speed = nullptr;  // null: the label keeps what it shows
    const char* latitude = nullptr;
    const char* longitude = nullptr;
};

TGpsRecord southWest() {
    TGpsRecord r = fixAt(36.5f);
    r.LatitudeSouth = 1;
    r.LongitudeWest = 1;
    return r;
}

// Valid but with every position field zero: the speed label is still set and both position labels
// are left alone.
TGpsRecord noPosition() {
    TGpsRecord r{};
    r.GpsValid = 1;
    r.Speed = 10;
    return r;
}

// GpsValid 0: all three labels are expected to be left alone.
TGpsRecord invalid() {
    TGpsRecord r = fixAt(36.5f);
    r.GpsValid = 0;
    return r;
}

// Latitude degrees are padded to three places, hence the two spaces in "Lat  25". Worked values:
// 100 km/h divided by 1.6 gives 62.5 MPH, and 20 knots × 1.852 = 37.04 gives "37.0 Km/H". Speeds
// up to 240 are shown, 240.5 is not, and degrees above 90 or 180 leave the position labels.
TEST(ShowGpsInfoTexts, SpeedAndPositionLabels) {
    const InfoCase cases[] = {
        {.name = "a fix",
         .record = fixAt(36.5f),
         .speed = "36.5 Km/H",
         .latitude = "Lat  25.03.0412 N",
         .longitude = "Lon 121.30.5000 E"},
        {.name = "a whole speed",
         .record = fixAt(100),
         .speed = "100.0 Km/H",
         .latitude = "Lat  25.03.0412 N",
         .longitude = "Lon 121.30.5000 E"},
        {.name = "a speed cut after one digit",
         .record = fixAt(12.3456f),
         .speed = "12.3 Km/H",
         .latitude = "Lat  25.03.0412 N",
         .longitude = "Lon 121.30.5000 E"},
        {.name = "MPH",
         .record = fixAt(100),
         .mph = true,
         .speed = "62.5 MPH",
         .latitude = "Lat  25.03.0412 N",
         .longitude = "Lon 121.30.5000 E"},
        {.name = "a record in knots",
         .record = fixAt(20),
         .unit = SpeedUnit::Knots,
         .speed = "37.0 Km/H",
         .latitude = "Lat  25.03.0412 N",
         .longitude = "Lon 121.30.5000 E"},
        {.name = "south and west",
         .record = southWest(),
         .speed = "36.5 Km/H",
         .latitude = "Lat  25.03.0412 S",
         .longitude = "Lon 121.30.5000 W"},
        {.name = "240 km/h still shows",
         .record = fixAt(240),
         .speed = "240.0 Km/H",
         .latitude = "Lat  25.03.0412 N",
         .longitude = "Lon 121.30.5000 E"},
        {.name = "240.5 km/h leaves the speed",
         .record = fixAt(240.5f),
         .latitude = "Lat  25.03.0412 N",
         .longitude = "Lon 121.30.5000 E"},
        {.name = "longitude 135",
         .record = fixAt(0, 25, 135),
         .speed = "0.0 Km/H",
         .latitude = "Lat  25.03.0412 N",
         .longitude = "Lon 135.30.5000 E"},
        {.name = "the limits 90 and 180",
         .record = fixAt(5, 90, 180),
         .speed = "5.0 Km/H",
         .latitude = "Lat  90.03.0412 N",
         .longitude = "Lon 180.30.5000 E"},
        {.name = "latitude 91", .record = fixAt(5, 91), .speed = "5.0 Km/H"},
        {.name = "longitude 181", .record = fixAt(5, 25, 181), .speed = "5.0 Km/H"},
        {.name = "a position all zero", .record = noPosition(), .speed = "10.0 Km/H"},
        {.name = "no valid fix", .record = invalid()},
    };
    for (const InfoCase& c : cases) {
        const telemetry::GpsInfoTexts texts = telemetry::gpsInfoTexts(c.record, c.unit, c.mph);
        // value_or maps an empty optional to "(kept)", so an expected null and an unset label
        // compare equal.
        EXPECT_EQ(texts.speed.value_or("(kept)"), c.speed ? c.speed : "(kept)") << c.name;
        EXPECT_EQ(texts.latitude.value_or("(kept)"), c.latitude ? c.latitude : "(kept)") << c.name;
        EXPECT_EQ(texts.longitude.value_or("(kept)"), c.longitude ? c.longitude : "(kept)") << c.name;
    }
}

// Unlike the labels, overlay texts use capitals, still show 240.5, and expect a trailing space
// after "100.0 Km/H". MPH again divides by 1.6: 160 to 100.0 and 40 to 25.0.
TEST(OverlayTexts, CapitalsAndTheirOwnSpeedEndingsWithoutARangeTest) {
    const auto fix = telemetry::overlayTexts(southWest(), SpeedUnit::KmPerHour, false);
    EXPECT_EQ(fix.latitude, "LAT  25.03.0412 S");
    EXPECT_EQ(fix.longitude, "LON 121.30.5000 W");
    EXPECT_EQ(fix.speed, "36.5 Km/H");
    EXPECT_EQ(telemetry::overlayTexts(fixAt(100), SpeedUnit::KmPerHour, false).speed, "100.0 Km/H ");
    EXPECT_EQ(telemetry::overlayTexts(fixAt(240.5f), SpeedUnit::KmPerHour, false).speed, "240.5 Km/H");
    EXPECT_EQ(telemetry::overlayTexts(fixAt(160), SpeedUnit::KmPerHour, true).speed, "100.0 MPH");
    EXPECT_EQ(telemetry::overlayTexts(fixAt(40), SpeedUnit::KmPerHour, true).speed, "25.0 MPH");
}

TEST(VehicleRecord, TakesSignalsPositionSpeedAndIdentifiers) {
    TGpsRecord r = southWest();
    // 24.41 × 1.852 = 45.207 km/h, which GetSpeed is expected to report in tenths as 452.
    r.Speed = 24.41f;  // knots: 45.207 km/h
    r.Rpm = 0;
    r.Signals50 = 0x10 | 0x40;                     // brake, dipped beam
    r.Signals51 = 0x01 | 0x02 | 0x04 | 0x08;       // left indicator, both doors, engine
    // All twelve bytes are letters with no terminator; the identifier must stop at twelve rather
    // than run on.
    std::memcpy(r.VehicleId, "ABCDEFGHIJKL", 12);  // no zero byte: the identifier ends with its twelve
    std::memcpy(r.DriverId, "DRV", 4);
    const CVehicleRecordDataObj v = telemetry::vehicleRecordOf(r, SpeedUnit::Knots);
    // Vehicle texts drop the "Lat "/"Lon " prefix but keep the three-place latitude degrees with a
    // leading space.
    EXPECT_EQ(v.GetLatitudeText(), " 25.03.0412 S");
    EXPECT_EQ(v.GetLongitudeText(), "121.30.5000 W");
    EXPECT_EQ(v.GetSpeed(), 452);
    EXPECT_EQ(v.GetRpm(), 0);
    EXPECT_EQ(v.GetVehicleId(), "ABCDEFGHIJKL");
    EXPECT_EQ(v.GetDriverId(), "DRV");
    EXPECT_TRUE(v.GetBrake() && v.GetDippedBeam() && v.GetLeftIndicator() && v.GetEngineRunning());
    EXPECT_FALSE(v.GetFullBeam() || v.GetRightIndicator());
    EXPECT_EQ(v.GetDoors(), CVehicleRecordDataObj::kDoor1Open | CVehicleRecordDataObj::kDoor2Open);

    // Signals50 0x20 and 0x80 are expected to give full beam and right indicator; Signals51 0x04
    // alone leaves only door 1 open.
    r.Signals50 = 0x20 | 0x80;
    r.Signals51 = 0x04;
    const CVehicleRecordDataObj other = telemetry::vehicleRecordOf(r, SpeedUnit::Knots);
    EXPECT_TRUE(other.GetFullBeam() && other.GetRightIndicator());
    EXPECT_EQ(other.GetDoors(), CVehicleRecordDataObj::kDoor1Open);
}

TEST(VehicleRecord, ADamagedSpeedShowsAsZero) {
    for (const float speed : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max()}) {
        // NaN and the float maximum are both expected to give a speed of 0 rather than an
        // overflowed value.
        EXPECT_EQ(telemetry::vehicleRecordOf(fixAt(speed), SpeedUnit::Knots).GetSpeed(), 0) << speed;
    }
}

TEST(VehicleRecord, WindowTexts) {
    // velocityText takes tenths and pads to five characters. With true, 800 tenths (80.0) divided
    // by 1.6 gives " 50.0".
    EXPECT_EQ(telemetry::velocityText(452, false), " 45.2");
    EXPECT_EQ(telemetry::velocityText(0, false), "  0.0");
    EXPECT_EQ(telemetry::velocityText(800, true), " 50.0");
    EXPECT_EQ(telemetry::rpmText(0), "0");
    // A default-constructed record's latitude text is "0", not an empty string.
    EXPECT_EQ(CVehicleRecordDataObj().GetLatitudeText(), "0");
}

TEST(SignalIcons, IndicatorsStopAndBoth) {
    struct Case {
        int32_t signals;
        bool stop, left, right;
    };
    // Each row pairs a signal value with the stop, left and right icons expected for it. 0xF0 is
    // expected to show no icon.
    const Case cases[] = {
        {.signals = 2, .stop = false, .left = true, .right = true},
        {.signals = 9, .stop = true, .left = false, .right = true},
        {.signals = 4, .stop = false, .left = true, .right = false},
        {.signals = 0xF0, .stop = false, .left = false, .right = false},
    };
    for (const Case& c : cases) {
        const telemetry::SignalIcons icons = telemetry::signalIconsFor(c.signals);
        EXPECT_EQ(icons.stop, c.stop) << c.signals;
        EXPECT_EQ(icons.left, c.left) << c.signals;
        EXPECT_EQ(icons.right, c.right) << c.signals;
    }
}

}  // namespace
