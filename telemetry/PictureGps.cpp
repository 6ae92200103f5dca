/*
 * Decodes the GPS data of one picture into GpsDecodeState and reports through PictureGpsOutcome
 * what the caller must show, send or trace. readPictureGps stores the signal byte, looks up the JH
 * segment and stamps '$' over the first payload byte. It then chooses a decoder by the second
 * byte: '*' binary fix, 'G' recorded sentence, 'J' raw record. The binary and record paths share
 * changeStep, which compares the new fix with PrevGpsRecord and then replaces PrevGpsRecord.
 * readMpeg4GpsText fills the same text buffers from an MPEG-4 block instead.
 */
#include "telemetry/PictureGps.h"

#include <algorithm>
#include <cstring>

#include "storage/records/ByteReader.h"
#include "storage/records/Mpeg4Block.h"
#include "telemetry/GprmcSentence.h"
#include "telemetry/GpsPayloads.h"
#include "telemetry/JhSegment.h"

namespace telemetry {
namespace {

// A "J" payload brings its speed in km/h; the record keeps it in knots, the
// unit of the sentence, converted with a small bias as recorded data expects.
constexpr double kKnotsPerKmPerHour = 0.5399568034557235;
// Added before converting: 10 km/h becomes (10.0001 × 0.53996) ≈ 5.39962 knots.
constexpr float kKmPerHourBias = 0.0001f;

// A new fix: the sentence for the port, unless nothing moved since the last.
// Afterwards the fix is the previous one.
std::optional<std::string> changeStep(GpsDecodeState& state) {
    std::optional<std::string> sentence;
    if (sentenceDue(state.GpsRecord, state.PrevGpsRecord)) {
        sentence = BuildGprmcSentence(state.GpsRecord, state.GpsSpeedUnit, state.PrevGpsRecord);
        state.GpsText.assign(*sentence);
    }
    // Advances even when no sentence is due, so the next comparison is with this fix.
    state.PrevGpsRecord = state.GpsRecord;
    return sentence;
}

void decodeBinary(std::span<const uint8_t, kJhPayloadBytes> payload, GpsDecodeState& state,
                  PictureGpsOutcome& outcome) {
    // The escaped payload is unescaped before its fix is read.
    fillFromBinaryFix(unescapeBinaryPayload(payload), state.GpsRecord);
    state.GpsSpeedUnit = SpeedUnit::KmPerHour;
    outcome.builtSentence = changeStep(state);
    // Only this path records the built sentence as LastGpsText; the 'J' path leaves it as it was.
    if (outcome.builtSentence) state.LastGpsText.assign(*outcome.builtSentence);
}

void decodeRecordedSentence(std::span<const uint8_t, kJhPayloadBytes> payload, GpsDecodeState& state,
                            PictureGpsOutcome& outcome) {
    const std::string sentence = recordedSentence(payload);
    state.GpsText.assign(sentence);
    state.GpsTextLen = static_cast<int32_t>(sentence.size());
    // A differing sentence is reported before the RMC test. A non-RMC sentence never becomes
    // LastGpsText, so it is reported again each time it comes.
    if (sentence != state.LastGpsText.text()) outcome.recordedSentence = sentence;
    if (!isRmcSentence(sentence)) return;
    parseRmcSentence(sentence, state.GpsRecord);
    state.GpsSpeedUnit = SpeedUnit::KmPerHour;
    state.LastGpsText.assign(sentence);
}

void decodeRecord(std::span<const uint8_t, kJhPayloadBytes> payload, GpsDecodeState& state,
                  PictureGpsOutcome& outcome) {
    // Only the first kGpsRecordPayloadBytes are overwritten; the rest of the record's bytes keep
    // the current record's values before it is read back.
    auto bytes = state.GpsRecord.bytes();
    std::ranges::copy(payload.first<kGpsRecordPayloadBytes>(), bytes.begin());
    state.GpsRecord = TGpsRecord::read(bytes);
    // The payload's speed is km/h; the stored speed becomes knots, matching GpsSpeedUnit below.
    state.GpsRecord.Speed = static_cast<float>((state.GpsRecord.Speed + kKmPerHourBias) * kKnotsPerKmPerHour);
    // This payload is given no course.
    state.GpsRecord.Course = 0;
    state.GpsSpeedUnit = SpeedUnit::Knots;
    outcome.builtSentence = changeStep(state);
    outcome.vehicleRecord = vehicleRecordOf(state.GpsRecord, state.GpsSpeedUnit);
}

}  // namespace

std::string_view GpsTextBuffer::text() const {
    // With no zero byte in the buffer, all 100 characters are returned.
    return std::string_view(chars.data(), std::ranges::find(chars, '\0') - chars.begin());
}

void GpsTextBuffer::assign(std::string_view text) {
    // At most 99 characters fit: a 120-character text keeps its first 99, then the zero.
    const size_t n = std::min(text.size(), chars.size() - 1);
    std::copy_n(text.begin(), n, chars.begin());
    chars[n] = '\0';
}

PictureGpsOutcome readPictureGps(std::span<const uint8_t> record, GpsDecodeState& state) {
    PictureGpsOutcome outcome;
    // A record too short for the signal field gives an empty outcome and leaves the state
    // untouched.
    const std::optional<uint8_t> signals = records::ByteReader(record).field<&TPictureRecord::VehicleSignals>();
    if (!signals) return outcome;
    outcome.signalByte = *signals;
    // Compared before storing, so the first picture differs from the initial 0 whenever its byte
    // is non-zero.
    outcome.signalsChanged = outcome.signalByte != state.VehicleSignals;
    state.VehicleSignals = outcome.signalByte;

    const JhSearchResult search = findJhSegment(record);
    if (search.outcome != JhSearch::Found) return outcome;
    outcome.found = true;
    // A payload that starts with a zero byte carries no data.
    std::array<uint8_t, kJhPayloadBytes> payload = search.segment.Payload;
    // found stays true even though nothing is decoded.
    if (payload[0] == 0) return outcome;

    // The first byte is only known to be non-zero here; it becomes '$' so the payload reads as a
    // sentence.
    payload[0] = '$';
    std::memcpy(state.GpsText.chars.data(), payload.data(), payload.size());
    // The 'G' path replaces this length with the sentence length.
    state.GpsTextLen = static_cast<int32_t>(payload.size());
    switch (payload[1]) {
        case '*':
            decodeBinary(payload, state, outcome);
            break;
        case 'G':
            decodeRecordedSentence(payload, state, outcome);
            break;
        case 'J':
            decodeRecord(payload, state, outcome);
            outcome.pictureTime = records::pictureTimeWords(record);
            break;
        default:
            break;
    }
    // Afterwards the buffer reads as empty. The zero is written at whatever GpsTextLen the chosen
    // path left.
    state.GpsText.chars[0] = '\0';
    state.GpsText.chars[static_cast<size_t>(state.GpsTextLen)] = '\0';
    return outcome;
}

std::optional<std::string> readMpeg4GpsText(std::span<const uint8_t> part, GpsDecodeState& state) {
    const std::optional<std::span<const uint8_t>> stored = records::mpeg4GpsText(part);
    if (!stored) return std::nullopt;
    // The text stops at the first zero byte, or at the end of what the part holds.
    std::string text(stored->begin(), std::ranges::find(*stored, 0));
    // Room for the line feed and the zero byte.
    text.resize(std::min(text.size(), kGpsTextBytes - 2));
    text += '\n';
    state.GpsText.assign(text);
    state.GpsTextLen = static_cast<int32_t>(text.size());
    std::optional<std::string> changed;
    // Compared with the previous LastGpsText before it is overwritten.
    if (text != state.LastGpsText.text()) changed = text;
    state.LastGpsText.assign(text);
    return changed;
}

}  // namespace telemetry
