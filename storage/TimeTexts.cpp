// Recorder time texts.
#include "storage/TimeTexts.h"

#include <cstdio>

#include "storage/records/PictureRecord.h"
#include "storage/records/RecTime.h"

namespace {

constexpr int kNtsc = 1;

// Two-digit day and month fields and a four-digit year, then two spaces and the time. The 96-byte
// buffer is larger than all six fields at their widest int values, so the text is never cut.
std::string formatTime(int videoStandard, int year, int month, int day, int hour, int minute, int second) {
    const bool monthFirst = videoStandard == kNtsc;
    char text[96];
    std::snprintf(text, sizeof text, "%.2d/%.2d/%.4d  %.2d:%.2d:%.2d", monthFirst ? month : day,
                  monthFirst ? day : month, year, hour, minute, second);
    return text;
}

}  // namespace

std::string FormatPictureTime(int videoStandard, uint32_t dateHalf, uint32_t timeHalf) {
    const TRecTime t = TRecTime::fromHalves(dateHalf, timeHalf);
    return formatTime(videoStandard, t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
}

std::string FormatPictureTime2000(int videoStandard, uint32_t firstHalf, uint32_t secondHalf) {
    const TRecTime2000 t = TRecTime2000::fromHalves(firstHalf, secondHalf);
    // These records keep the year as an offset from 2000.
    return formatTime(videoStandard, t.Year + 2000, t.Month, t.Day, t.Hour, t.Minute, t.Second);
}

std::string PadNumberText(int n, const std::string& text) {
    // Counts the characters of n as text, a minus sign included: 7 gets "000", 42 gets "00", 123
    // gets "0", and 1000 or more gets nothing; -5 counts two characters and gets "00".
    const size_t digits = std::to_string(n).size();
    static const char* const kPads[] = {"", "000", "00", "0"};
    return digits < 4 ? text + kPads[digits] : text;
}

std::string pictureRecordTimeText(std::span<const uint8_t> record, int videoStandard) {
    const std::optional<records::PictureTimeWords> words = records::pictureTimeWords(record);
    return words ? FormatPictureTime(videoStandard, words->dateHalf, words->timeHalf) : std::string();
}
