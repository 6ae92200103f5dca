// The three payload kinds of a picture's GPS segment, each decoded into the
// GPS record: "*" a packed binary fix, "G" a recorded NMEA sentence (of which
// RMC sentences are read), "J" a whole GPS record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "telemetry/GpsRecord.h"
#include "telemetry/JhSegment.h"

namespace telemetry {

// The bytes of a "*" payload from byte 3 on, with every "$" that follows a
// byte dropped ("$$" stands for one "$"). Bytes beyond those decoded are 0.
struct BinaryFix {
    std::array<uint8_t, kJhPayloadBytes> bytes{};
    size_t count = 0;
};
BinaryFix unescapeBinaryPayload(std::span<const uint8_t, kJhPayloadBytes> payload);

// Fills date, time, engine speed, speed (km/h), position and the two carried
// values; every other byte of the record stays.
void fillFromBinaryFix(const BinaryFix& fix, TGpsRecord& record);

// The sentence of a "G" payload: its characters up to the first zero byte,
// with a line end: a closing CR gains LF, a closing LF stays, and a sentence
// with neither gains CR LF.
std::string recordedSentence(std::span<const uint8_t, kJhPayloadBytes> payload);

// True when the sentence is an RMC sentence (sixth character "C").
bool isRmcSentence(std::string_view sentence);

// Reads time, status, position and speed of an RMC sentence into the record:
// GpsValid 1 unless the E/W field is not one character, speed in km/h (0 when
// the status is "V"). Course and date stay as they are.
void parseRmcSentence(std::string_view sentence, TGpsRecord& record);

}  // namespace telemetry
