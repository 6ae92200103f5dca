#include "telemetry/GpsPayloads.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace telemetry {
namespace {

constexpr size_t kBinaryStart = 3;  // "$", "*" and one byte come first
constexpr uint16_t kFieldLimit = UINT16_MAX;
constexpr uint16_t kCarriedValueLimit = 9999;
constexpr size_t kFractionDigits = 4;

uint16_t bcdHundreds(uint8_t bcd) { return static_cast<uint16_t>(((bcd >> 4) * 10 + (bcd & 0x0F)) * 100); }

// Digits as a decimal number; any other character counts as a 0 digit.
// Recorded text can be anything, so the value saturates instead of wrapping.
uint16_t decimalOf(std::string_view digits) {
    uint32_t value = 0;
    for (const char c : digits) {
        const uint32_t digit = (c >= '0' && c <= '9') ? uint32_t(c - '0') : 0;
        value = std::min<uint32_t>(value * 10 + digit, kFieldLimit);
    }
    return static_cast<uint16_t>(value);
}

// The two characters of a field from `at` as a number; a short field gives
// what it has.
uint8_t twoDigits(std::string_view field, size_t at) {
    return static_cast<uint8_t>(decimalOf(at < field.size() ? field.substr(at, 2) : std::string_view{}));
}

struct Coordinate {
    uint16_t degrees = 0;
    uint16_t minutes = 0;
    uint16_t fraction = 0;
};

// "dddmm.ffff": the two digits before the point are minutes, those before
// them degrees. The fraction is in ten-thousandths of a minute, so fewer
// digits are scaled up ("03.04" is 3.0400 minutes) and more are cut.
Coordinate coordinateOf(std::string_view field) {
    const size_t point = field.find('.');
    const std::string_view whole = field.substr(0, point);
    Coordinate c;
    if (whole.empty()) return c;
    const size_t minutesAt = whole.size() >= 2 ? whole.size() - 2 : 0;
    c.degrees = decimalOf(whole.substr(0, minutesAt));
    c.minutes = decimalOf(whole.substr(minutesAt));
    if (point != std::string_view::npos) {
        std::string digits(field.substr(point + 1, kFractionDigits));
        digits.resize(kFractionDigits, '0');
        c.fraction = decimalOf(digits);
    }
    return c;
}

// The speed field in km/h; text that is no number reads as 0, and a number
// beyond what the record's float holds is held at its largest value.
float kmPerHourOfKnots(std::string_view field) {
    double knots = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), knots);
    if (error != std::errc{}) return 0.0f;
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(knots * kKmPerKnot, -limit, limit));
}

// The comma-separated fields of a sentence, from the one after "$GPRMC".
class SentenceFields {
public:
    explicit SentenceFields(std::string_view sentence) {
        const size_t comma = sentence.find(',');
        rest_ = comma == std::string_view::npos ? std::string_view{} : sentence.substr(comma + 1);
        exhausted_ = comma == std::string_view::npos;
    }
    std::string_view next() {
        if (exhausted_) return {};
        const size_t comma = rest_.find(',');
        const std::string_view field = rest_.substr(0, comma);
        if (comma == std::string_view::npos)
            exhausted_ = true;
        else
            rest_ = rest_.substr(comma + 1);
        return field;
    }

private:
    std::string_view rest_;
    bool exhausted_ = false;
};

}  // namespace

BinaryFix unescapeBinaryPayload(std::span<const uint8_t, kJhPayloadBytes> payload) {
    BinaryFix fix;
    size_t at = kBinaryStart;
    while (at < kJhPayloadBytes) {
        fix.bytes[fix.count++] = payload[at++];
        if (at < kJhPayloadBytes && payload[at] == '$') ++at;
    }
    return fix;
}

void fillFromBinaryFix(const BinaryFix& fix, TGpsRecord& record) {
    const auto& b = fix.bytes;
    record.GpsValid = 1;
    record.Year = b[0];
    record.Month = b[1] & 0x0F;
    record.Day = b[2] & 0x1F;
    record.Hour = static_cast<uint8_t>((b[2] >> 5) + 8 * (b[3] & 3));
    record.Minute = b[3] >> 2;
    record.Second = b[4] & 0x3F;
    record.Rpm = bcdHundreds(b[5]);
    const uint32_t speedCode = b[6] | (b[7] << 8);
    record.Speed = static_cast<float>((speedCode + 1) * 200.0 / 65535.0);
    record.LatitudeDegrees = b[8];
    record.LatitudeMinutes = b[9] & 0x7F;
    record.LatitudeSouth = b[9] >> 7;
    record.LatitudeFraction = static_cast<uint16_t>(b[10] | (b[11] << 8));
    record.LongitudeDegrees = b[12];
    record.LongitudeMinutes = b[13] & 0x7F;
    record.LongitudeWest = b[13] >> 7;
    record.LongitudeFraction = static_cast<uint16_t>(b[14] | (b[15] << 8));
    record.BinaryValue32 = (uint32_t(b[25]) << 24) | (uint32_t(b[26]) << 16) | (uint32_t(b[27]) << 8) | b[28];
    record.BinaryValue16 = std::min<uint16_t>(static_cast<uint16_t>(b[29] | (b[30] << 8)), kCarriedValueLimit);
}

std::string recordedSentence(std::span<const uint8_t, kJhPayloadBytes> payload) {
    const auto end = std::ranges::find(payload, 0);
    std::string text(payload.begin(), end);
    if (text.empty() || (text.back() != '\r' && text.back() != '\n')) text += '\r';
    if (text.back() == '\r') text += '\n';
    return text;
}

bool isRmcSentence(std::string_view sentence) { return sentence.size() > 5 && sentence[5] == 'C'; }

void parseRmcSentence(std::string_view sentence, TGpsRecord& record) {
    SentenceFields fields(sentence);
    record.GpsValid = 1;
    const std::string_view time = fields.next();
    record.Hour = twoDigits(time, 0);
    record.Minute = twoDigits(time, 2);
    record.Second = twoDigits(time, 4);
    const bool statusVoid = fields.next().starts_with('V');
    const Coordinate latitude = coordinateOf(fields.next());
    record.LatitudeDegrees = latitude.degrees;
    record.LatitudeMinutes = latitude.minutes;
    record.LatitudeFraction = latitude.fraction;
    record.LatitudeSouth = fields.next().starts_with('S') ? 1 : 0;
    const Coordinate longitude = coordinateOf(fields.next());
    record.LongitudeDegrees = longitude.degrees;
    record.LongitudeMinutes = longitude.minutes;
    record.LongitudeFraction = longitude.fraction;
    const std::string_view eastWest = fields.next();
    if (eastWest.size() == 1)
        record.LongitudeWest = eastWest[0] == 'W' ? 1 : 0;
    else
        record.GpsValid = 0;
    const float speed = kmPerHourOfKnots(fields.next());
    record.Speed = statusVoid ? 0.0f : speed;
}

}  // namespace telemetry
