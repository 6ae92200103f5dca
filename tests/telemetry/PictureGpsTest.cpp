// Finding and decoding the GPS segment of a picture: the walk over the
// segments, the three payload kinds, and the text GPS part of MPEG-4 blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "telemetry/PictureGps.h"
#include "tests/telemetry/PictureBytes.h"

namespace {

using namespace telemetry_test;
using telemetry::GpsDecodeState;
using telemetry::readPictureGps;

// Start of image followed directly by the given bytes: no recorder field segment and no end of
// image.
Bytes withoutFieldSegment(Bytes segmentBytes) {
    Bytes record = {0xFF, 0xD8};
    record.insert(record.end(), segmentBytes.begin(), segmentBytes.end());
    return record;
}

Bytes concat(std::vector<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A writer-built segment whose payload starts "$Q", a kind that decodes nothing (see
// PayloadKinds), so the walk tests check only whether it is found.
const Bytes kJh = mediawriter::jhSegment(payloadOf("$Q"));

// Truncates to n bytes; used to cut a segment short of its payload.
Bytes firstBytes(Bytes bytes, size_t n) {
    bytes.resize(n);
    return bytes;
}

struct WalkCase {
    const char* name;
    Bytes picture;
    bool found = false;
};

// Reach trace: each 1000-long segment takes 1002 bytes with its marker. Four of them put kJh 4008
// bytes on, which is within 5000; five put it 5010 bytes on, which is beyond. A 156-byte cut (66 +
// 90) ends inside kJh's payload.
std::vector<WalkCase> walkCases() {
    const Bytes typeFive = mediawriter::jhSegment(payloadOf("$Q"), 5);
    const Bytes thousand = segment(0xE1, "XX", 1000);
    return {
        {.name = "behind the recorder's fields", .picture = pictureWith({kJh}), .found = true},
        {.name = "of type 19", .picture = pictureWith({mediawriter::jhSegment(payloadOf("$Q"), 19)}), .found = true},
        {.name = "first segment not APP0 or APP1", .picture = withoutFieldSegment(concat({segment(0xDB, "", 4), kJh}))},
        {.name = "behind a segment of length 0x00A0, read unsigned",
         .picture = pictureWith({segment(0xE1, "XX", 0xA0), kJh}),
         .found = true},
        {.name = "type 5 ends the walk before a later match", .picture = pictureWith({typeFive, kJh})},
        {.name = "length below 94", .picture = pictureWith({segment(0xE1, "JH", 93)})},
        {.name = "payload cut off by the end of the bytes", .picture = firstBytes(pictureWith({kJh}), 66 + 90)},
        {.name = "within 5000 bytes of other segments",
         .picture = pictureWith({thousand, thousand, thousand, thousand, kJh}),
         .found = true},
        {.name = "beyond 5000 bytes of other segments",
         .picture = pictureWith({thousand, thousand, thousand, thousand, thousand, kJh})},
        {.name = "empty segments up to the end",
         .picture = withoutFieldSegment(concat(std::vector<Bytes>(40, {0xFF, 0xE0, 0, 0})))},
        {.name = "only the start of image", .picture = Bytes{0xFF, 0xD8}},
    };
}

// Course is preset to 77; no case may change it, since "$Q" and the non-matching segments decode
// nothing.
TEST(PictureGpsWalk, FindsTheSegmentOnlyWhereItIsWellFormedAndWithinReach) {
    for (const WalkCase& c : walkCases()) {
        GpsDecodeState state;
        state.GpsRecord.Course = 77;
        EXPECT_EQ(readPictureGps(c.picture, state).found, c.found) << c.name;
        EXPECT_EQ(state.GpsRecord.Course, 77) << c.name;
    }
}

// The signal byte is taken from every picture that has the field segment. A three-byte picture
// finds nothing and leaves VehicleSignals at 9.
TEST(PictureGpsWalk, EveryPictureSetsTheSignalByteAndSaysWhetherItChanged) {
    GpsDecodeState state;
    const auto first = readPictureGps(pictureWith({}, 9), state);
    EXPECT_TRUE(first.signalsChanged);
    EXPECT_EQ(first.signalByte, 9);
    EXPECT_EQ(state.VehicleSignals, 9);
    EXPECT_FALSE(readPictureGps(pictureWith({}, 9), state).signalsChanged);
    EXPECT_FALSE(readPictureGps(Bytes{0xFF, 0xD8, 0xFF}, state).found);
    EXPECT_EQ(state.VehicleSignals, 9);
}

// The bytes of a binary fix with every "$" stored twice.
mediawriter::GpsPayload binaryPayload(std::vector<uint8_t> fix) {
    // Bytes 0 and 1 are "$*", byte 2 stays zero, and the fix starts at byte 3. Each "$" shifts
    // every later byte one place on.
    mediawriter::GpsPayload payload{'$', '*'};
    size_t at = 3;
    for (const uint8_t byte : fix) {
        payload[at++] = byte;
        if (byte == '$') payload[at++] = byte;
    }
    return payload;
}

// 31/12/05 08:30:15, 2100 rpm, speed code, 25 03.0412 N, 121 30.5000 E,
// then the carried values at 25 to 30.
std::vector<uint8_t> fixBytes(uint16_t speedCode, uint8_t latitudeDegrees = 25, uint8_t longitudeDegrees = 121,
                              uint8_t hemispheres = 0) {
    // Bytes 16 to 24 stay zero. The hemispheres argument puts its 0x80 bit into byte 9 and its
    // 0x40 bit into the top of byte 13.
    std::vector<uint8_t> b(31, 0);
    b[0] = 5;
    b[1] = 12;
    b[2] = 31;  // hour 8: low bits 0
    b[3] = 1 | (30 << 2);
    b[4] = 15;
    b[5] = 0x21;
    b[6] = static_cast<uint8_t>(speedCode);
    b[7] = static_cast<uint8_t>(speedCode >> 8);
    b[8] = latitudeDegrees;
    b[9] = 3 | (hemispheres & 0x80);
    b[10] = 412 & 0xFF;
    b[11] = 412 >> 8;
    b[12] = longitudeDegrees;
    b[13] = 30 | ((hemispheres << 1) & 0x80);
    b[14] = 5000 & 0xFF;
    b[15] = 5000 >> 8;
    b[25] = 1;
    b[26] = 2;
    b[27] = 3;
    b[28] = 4;
    // The stored 10000 is expected back as BinaryValue16 9999, and bytes 25 to 28 as 0x01020304,
    // most significant first.
    b[29] = 10000 & 0xFF;
    b[30] = 10000 >> 8;
    return b;
}

TEST(BinaryPayload, FillsTheFixAndKeepsTheRestOfTheRecord) {
    GpsDecodeState state;
    state.GpsRecord.Course = 123;
    std::strcpy(state.GpsRecord.VehicleId, "KEPT");
    // Course and VehicleId are preset so that a binary fix can be seen to leave fields outside the
    // fix untouched.
    ASSERT_TRUE(readPictureGps(gpsPicture(binaryPayload(fixBytes(12000))), state).found);
    const TGpsRecord& r = state.GpsRecord;
    EXPECT_EQ(r.GpsValid, 1);
    EXPECT_EQ(r.Year, 5);
    EXPECT_EQ(r.Month, 12);
    EXPECT_EQ(r.Day, 31);
    EXPECT_EQ(r.Hour, 8);
    EXPECT_EQ(r.Minute, 30);
    EXPECT_EQ(r.Second, 15);
    EXPECT_EQ(r.Rpm, 2100);
    // Expected speed is (code + 1) × 200 / 65535: code 12000 gives about 36.63, in km/h.
    EXPECT_NEAR(r.Speed, 12001 * 200.0 / 65535, 1e-4);
    EXPECT_EQ(state.GpsSpeedUnit, telemetry::SpeedUnit::KmPerHour);
    EXPECT_EQ(r.LatitudeDegrees, 25);
    EXPECT_EQ(r.LatitudeMinutes, 3);
    EXPECT_EQ(r.LatitudeFraction, 412);
    EXPECT_EQ(r.LatitudeSouth, 0);
    EXPECT_EQ(r.LongitudeDegrees, 121);
    EXPECT_EQ(r.LongitudeMinutes, 30);
    EXPECT_EQ(r.LongitudeFraction, 5000);
    EXPECT_EQ(r.BinaryValue32, 0x01020304u);
    EXPECT_EQ(r.BinaryValue16, 9999);
    EXPECT_EQ(r.Course, 123);
    EXPECT_STREQ(r.VehicleId, "KEPT");
}

struct BinaryCase {
    const char* name;
    std::vector<uint8_t> fix;
    float speed = 0;
    uint16_t latitudeDegrees = 25;
    uint16_t longitudeDegrees = 121;
    bool south = false;
    bool west = false;
};

TEST(BinaryPayload, EdgesOfSpeedDegreesAndEscapes) {
    // Code 0 still gives 200/65535 ≈ 0.003. A latitude degree of '$' is stored twice, and decoding
    // must drop one copy or the fraction after it would shift.
    const BinaryCase cases[] = {
        {.name = "speed code 0 is never exactly 0", .fix = fixBytes(0), .speed = 200.0f / 65535},
        {.name = "speed code 65535", .fix = fixBytes(65535), .speed = 65536 * 200.0f / 65535},
        {.name = "longitude byte 135",
         .fix = fixBytes(100, 25, 135),
         .speed = 101 * 200.0f / 65535,
         .longitudeDegrees = 135},
        {.name = "a stored $$ is one $",
         .fix = fixBytes(100, '$'),
         .speed = 101 * 200.0f / 65535,
         .latitudeDegrees = '$'},
        {.name = "south and west",
         .fix = fixBytes(100, 25, 121, 0xC0),
         .speed = 101 * 200.0f / 65535,
         .south = true,
         .west = true},
    };
    for (const BinaryCase& c : cases) {
        GpsDecodeState state;
        readPictureGps(gpsPicture(binaryPayload(c.fix)), state);
        const TGpsRecord& r = state.GpsRecord;
        EXPECT_NEAR(r.Speed, c.speed, 1e-4) << c.name;
        EXPECT_NE(r.Speed, 0.0f) << c.name;
        EXPECT_EQ(r.LatitudeDegrees, c.latitudeDegrees) << c.name;
        EXPECT_EQ(r.LongitudeDegrees, c.longitudeDegrees) << c.name;
        EXPECT_EQ(r.LatitudeFraction, 412) << c.name;  // the bytes behind an escape stay in place
        EXPECT_EQ(r.LatitudeSouth != 0, c.south) << c.name;
        EXPECT_EQ(r.LongitudeWest != 0, c.west) << c.name;
    }
}

// The first fix builds a sentence, stores it as LastGpsText and becomes PrevGpsRecord. The same
// fix again builds none, since nothing moved.
TEST(BinaryPayload, ANewFixBuildsTheSentenceWhichBecomesTheLastOne) {
    GpsDecodeState state;
    const auto first = readPictureGps(gpsPicture(binaryPayload(fixBytes(100))), state);
    ASSERT_TRUE(first.builtSentence);
    EXPECT_EQ(state.LastGpsText.text(), *first.builtSentence);
    EXPECT_EQ(state.PrevGpsRecord.LatitudeFraction, 412);
    EXPECT_FALSE(readPictureGps(gpsPicture(binaryPayload(fixBytes(100))), state).builtSentence);
}

struct SentenceCase {
    const char* name;
    const char* payload;
    const char* passed;
};

// Whatever byte starts the payload, the passed sentence starts with "$". CR alone and no ending
// both become CR LF, while LF alone and CR LF stay as they are.
TEST(RecordedSentence, GetsOneLineEndAndIsPassedOn) {
    const SentenceCase cases[] = {
        {.name = "CR gains LF", .payload = "$GPGGA,1\r", .passed = "$GPGGA,1\r\n"},
        {.name = "CR LF stays", .payload = "$GPGGA,1\r\n", .passed = "$GPGGA,1\r\n"},
        {.name = "LF stays", .payload = "$GPGGA,1\n", .passed = "$GPGGA,1\n"},
        {.name = "none gains CR LF", .payload = "$GPGGA,1", .passed = "$GPGGA,1\r\n"},
        {.name = "the first byte is always $", .payload = "#GPGGA,1", .passed = "$GPGGA,1\r\n"},
    };
    for (const SentenceCase& c : cases) {
        GpsDecodeState state;
        const auto outcome = readPictureGps(gpsPicture(payloadOf(c.payload)), state);
        ASSERT_TRUE(outcome.recordedSentence) << c.name;
        EXPECT_EQ(*outcome.recordedSentence, c.passed) << c.name;
    }
}

// A GGA sentence fills no field of the record and is not remembered. An RMC sentence equal to
// LastGpsText is neither passed on nor rebuilt.
TEST(RecordedSentence, OnlyRmcSentencesAreReadAndRemembered) {
    GpsDecodeState state;
    readPictureGps(gpsPicture(payloadOf("$GPGGA,083000,2503.0412,N,12130.5000,E,1,08\r\n")), state);
    EXPECT_EQ(state.GpsRecord.GpsValid, 0);
    EXPECT_EQ(state.GpsRecord.LatitudeDegrees, 0);
    EXPECT_EQ(state.LastGpsText.text(), "");
    // A GGA sentence goes out again with every picture; an RMC sentence once.
    EXPECT_TRUE(readPictureGps(gpsPicture(payloadOf("$GPGGA,083000\r\n")), state).recordedSentence);
    EXPECT_TRUE(readPictureGps(gpsPicture(payloadOf("$GPGGA,083000\r\n")), state).recordedSentence);
    const char* rmc = "$GPRMC,083000.000,A,2503.0412,N,12130.5000,E,36.50,0,311205,,,A*78\r\n";
    EXPECT_TRUE(readPictureGps(gpsPicture(payloadOf(rmc)), state).recordedSentence);
    EXPECT_EQ(state.LastGpsText.text(), rmc);
    EXPECT_FALSE(readPictureGps(gpsPicture(payloadOf(rmc)), state).recordedSentence);
    EXPECT_FALSE(readPictureGps(gpsPicture(payloadOf(rmc)), state).builtSentence);
}

struct RmcCase {
    const char* name;
    const char* sentence;
    uint8_t valid = 1;
    float knots = 0;
    uint16_t latitudeDegrees = 25, latitudeMinutes = 3, latitudeFraction = 412;
    uint16_t longitudeDegrees = 121, longitudeMinutes = 30, longitudeFraction = 5000;
    bool south = false, west = false;
};

TEST(RecordedSentence, RmcFieldsFillTheRecord) {
    // Expected parsing: fraction digits are padded or cut to four ("04" gives 400, "041299" gives
    // 412). A field without a point has fraction 0, and "930" splits into 9 degrees and 30
    // minutes. Status V leaves speed 0, an empty E/W clears GpsValid but keeps the speed, and a
    // sentence that stops early still sets hour and minute.
    const RmcCase cases[] = {
        {.name = "a full fix",
         .sentence = "$GPRMC,083015.000,A,2503.0412,N,12130.5000,E,36.50,0,311205,,,A*7B",
         .knots = 36.5f},
        {.name = "status V sets no speed",
         .sentence = "$GPRMC,083015,V,2503.0412,N,12130.5000,E,36.50,,,,",
         .knots = 0},
        {.name = "an empty E/W field clears GpsValid",
         .sentence = "$GPRMC,083015,A,2503.0412,N,12130.5000,,5.0,,,,",
         .valid = 0,
         .knots = 5},
        {.name = "fraction digits count as four",
         .sentence = "$GPRMC,083015,A,2503.04,S,12130.5,W,0,,,,",
         .latitudeFraction = 400,
         .south = true,
         .west = true},
        {.name = "a long fraction is cut", .sentence = "$GPRMC,083015,A,2503.041299,N,12130.50001,E,0,,,,"},
        {.name = "no point: the whole field",
         .sentence = "$GPRMC,083015,A,2503,N,930,E,0,,,,",
         .latitudeFraction = 0,
         .longitudeDegrees = 9,
         .longitudeFraction = 0},
        {.name = "an empty position",
         .sentence = "$GPRMC,083015,A,,N,.5,E,0,,,,",
         .latitudeDegrees = 0,
         .latitudeMinutes = 0,
         .latitudeFraction = 0,
         .longitudeDegrees = 0,
         .longitudeMinutes = 0,
         .longitudeFraction = 0},
        {.name = "a sentence that stops early",
         .sentence = "$GPRMC,0830",
         .valid = 0,
         .latitudeDegrees = 0,
         .latitudeMinutes = 0,
         .latitudeFraction = 0,
         .longitudeDegrees = 0,
         .longitudeMinutes = 0,
         .longitudeFraction = 0},
    };
    for (const RmcCase& c : cases) {
        GpsDecodeState state;
        // Course and Day are preset: RMC decoding leaves both, even with a date field present, and
        // never fills PrevGpsRecord.
        state.GpsRecord.Course = 45;
        state.GpsRecord.Day = 7;
        readPictureGps(gpsPicture(payloadOf(c.sentence)), state);
        const TGpsRecord& r = state.GpsRecord;
        EXPECT_EQ(r.GpsValid, c.valid) << c.name;
        EXPECT_EQ(r.Hour, 8) << c.name;
        EXPECT_EQ(r.Minute, 30) << c.name;
        EXPECT_NEAR(r.Speed, c.knots * 1.852, 1e-3) << c.name;
        EXPECT_EQ(state.GpsSpeedUnit, telemetry::SpeedUnit::KmPerHour) << c.name;
        EXPECT_EQ(r.LatitudeDegrees, c.latitudeDegrees) << c.name;
        EXPECT_EQ(r.LatitudeMinutes, c.latitudeMinutes) << c.name;
        EXPECT_EQ(r.LatitudeFraction, c.latitudeFraction) << c.name;
        EXPECT_EQ(r.LongitudeDegrees, c.longitudeDegrees) << c.name;
        EXPECT_EQ(r.LongitudeMinutes, c.longitudeMinutes) << c.name;
        EXPECT_EQ(r.LongitudeFraction, c.longitudeFraction) << c.name;
        EXPECT_EQ(r.LatitudeSouth != 0, c.south) << c.name;
        EXPECT_EQ(r.LongitudeWest != 0, c.west) << c.name;
        EXPECT_EQ(r.Course, 45) << c.name;
        EXPECT_EQ(r.Day, 7) << c.name;
        EXPECT_FALSE(state.PrevGpsRecord.GpsValid) << c.name;
    }
}

// Worked value: the stored 36.5001 km/h × 0.53996 ≈ 19.709 knots prints as "19.71" in the built
// sentence. The recorder's course byte is ignored (Course stays 0), and Reserved78 lies outside
// the payload.
TEST(RecordPayload, TakesTheRecordInKnotsWithoutCourseAndMakesAVehicleRecord) {
    mediawriter::GpsFix fix;
    fix.time = {2005, 31, 12, 30, 8, 0, 15};
    fix.latitudeDegrees = 25;
    fix.latitudeMinutes = 3;
    fix.latitudeFraction = 412;
    fix.longitudeDegrees = 121;
    fix.longitudeMinutes = 30;
    fix.longitudeFraction = 5000;
    fix.speedKmPerHour = 36.5;
    fix.rpm = 2100;
    fix.vehicleId = "QL-7781";
    auto payload = mediawriter::recordPayload(fix);
    payload[42] = 90;  // a course of the recorder's own is not taken

    GpsDecodeState state;
    state.GpsRecord.Reserved78[5] = 0xAB;
    const auto outcome = readPictureGps(gpsPicture(payload), state);
    const TGpsRecord& r = state.GpsRecord;
    EXPECT_EQ(r.GpsValid, 1);
    EXPECT_EQ(state.GpsSpeedUnit, telemetry::SpeedUnit::Knots);
    EXPECT_NEAR(r.Speed, 36.5001 * 0.5399568034557235, 1e-4);
    EXPECT_EQ(r.Course, 0);
    EXPECT_EQ(r.Reserved78[5], 0xAB);  // bytes 80 to 87 are not in the payload
    EXPECT_EQ(state.PrevGpsRecord.Rpm, 2100);
    ASSERT_TRUE(outcome.builtSentence);
    EXPECT_NE(outcome.builtSentence->find(",19.71,0,311205,"), std::string::npos) << *outcome.builtSentence;
    // The built sentence is returned but not stored as LastGpsText, unlike a binary fix's.
    EXPECT_EQ(state.LastGpsText.text(), "");  // a record's sentence is not remembered as the last
    ASSERT_TRUE(outcome.vehicleRecord);
    EXPECT_EQ(outcome.vehicleRecord->GetVehicleId(), "QL-7781");
    EXPECT_EQ(outcome.vehicleRecord->GetSpeed(), 365);
}

TEST(PayloadKinds, AZeroFirstByteAndAnUnknownKindDecodeNothing) {
    mediawriter::GpsPayload zeroFirst = payloadOf("$GPRMC,083015,A,2503.0412,N,12130.5000,E,36.50,,,,");
    zeroFirst[0] = 0;
    // Both payloads are found as segments, yet neither sets GpsValid nor yields any sentence or
    // vehicle record.
    for (const mediawriter::GpsPayload& payload : {zeroFirst, payloadOf("$Q1234")}) {
        GpsDecodeState state;
        const auto outcome = readPictureGps(gpsPicture(payload), state);
        EXPECT_TRUE(outcome.found);
        EXPECT_FALSE(outcome.builtSentence || outcome.recordedSentence || outcome.vehicleRecord);
        EXPECT_EQ(state.GpsRecord.GpsValid, 0);
    }
}

// Bytes AA BB, a length byte, any further length bytes, then the text.
Bytes mpeg4Part(uint8_t lengthByte, std::vector<uint8_t> lengthBytes, std::string_view text) {
    Bytes part = {0xAA, 0xBB, lengthByte};
    part.insert(part.end(), lengthBytes.begin(), lengthBytes.end());
    part.insert(part.end(), text.begin(), text.end());
    return part;
}

// Length 8 takes "$GPRMC,1", appends "\n" and remembers it; the same text again returns nothing.
// 255 followed by 0x2C 0x01 reads 300, which is cut to 98 characters plus "\n". Length 40 with
// only six bytes left gives just those six. A missing length byte, or a 255 with only one byte
// after it, gives nothing.
TEST(Mpeg4Text, ShortAndLongLengthsCutToTheBuffer) {
    GpsDecodeState state;
    EXPECT_EQ(telemetry::readMpeg4GpsText(mpeg4Part(8, {}, "$GPRMC,1xyz"), state), "$GPRMC,1\n");
    EXPECT_EQ(state.LastGpsText.text(), "$GPRMC,1\n");
    EXPECT_FALSE(telemetry::readMpeg4GpsText(mpeg4Part(8, {}, "$GPRMC,1"), state));

    const std::string longText(300, 'A');
    const auto cut = telemetry::readMpeg4GpsText(mpeg4Part(255, {0x2C, 0x01}, longText), state);
    ASSERT_TRUE(cut);
    EXPECT_EQ(*cut, std::string(98, 'A') + "\n");
    EXPECT_EQ(telemetry::readMpeg4GpsText(mpeg4Part(40, {}, "$GPGGA"), state), "$GPGGA\n");
    EXPECT_FALSE(telemetry::readMpeg4GpsText(Bytes{0xAA, 0xBB}, state));
    EXPECT_FALSE(telemetry::readMpeg4GpsText(Bytes{0xAA, 0xBB, 255, 0x01}, state));
}

}  // namespace
