// Recordings and alarms from the chain of stream headers (the rules are told
// in Gorsel.h).
#include "storage/gorsel/StreamWalk.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

#include "storage/records/BlockHeader5802.h"

namespace gorsel {
namespace {

constexpr uint8_t kSignature5802[4] = {0x03, 0x12, 0x11, 0x11};
constexpr uint8_t kHighestEvent = 3;
constexpr uint8_t kHighestChannel = 16;
constexpr uint32_t kAlarmTypeFlag = 0;
constexpr uint32_t kPlainTypeFlag = 1;

// Seconds since 2000-01-01 of a header's time, or none when it is no valid time.
std::optional<int64_t> headerSeconds(const TBlockHeader5802& h) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = 2000 + h.Year;
    if (h.Month < 1 || h.Month > 12 || h.Day < 1) return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (h.Day > kDays[h.Month - 1] + (h.Month == 2 && leap ? 1 : 0)) return std::nullopt;
    if (h.Hour > 23 || h.Minute > 59 || h.Second > 59) return std::nullopt;
    int64_t days = 0;
    for (int y = 2000; y < year; ++y) days += ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 366 : 365;
    for (int m = 1; m < h.Month; ++m) days += kDays[m - 1] + (m == 2 && leap ? 1 : 0);
    days += h.Day - 1;
    return days * 86400 + h.Hour * 3600 + h.Minute * 60 + h.Second;
}

TRecTime2000 headerTime(const TBlockHeader5802& h) {
    return {h.Year, h.Month, h.Day, 0, h.Hour, h.Minute, h.Second, 0};
}

// Channels of the picture items; the pictures end at the first item that is no picture.
uint16_t pictureChannels(const TBlockHeader5802& h) {
    uint16_t mask = 0;
    for (size_t k = 1; k < records::kStreamItems && h.Items[k].Kind == records::kStreamPictureItem; ++k)
        mask = static_cast<uint16_t>(mask | (1u << (h.Items[k].Channel & 0x0F)));
    return mask;
}

int16_t firstPictureOffset(const TBlockHeader5802& h, uint32_t headerSector) {
    if (h.Items[1].Kind != records::kStreamPictureItem) return 0;
    const int64_t offset = int64_t(h.BaseSector) + h.Items[1].SectorOffset - int64_t(headerSector);
    return offset >= INT16_MIN && offset <= INT16_MAX ? static_cast<int16_t>(offset) : 0;
}

class Walker {
public:
    explicit Walker(StreamListing& listing) : listing_(listing) {}

    void take(const TBlockHeader5802& h, uint32_t sector, int64_t seconds) {
        if (!recording_ || startsNewRecording(h, seconds)) {
            finishRecording();
            startRecording(h, sector, seconds);
        }
        extendRecording(h, sector, seconds);
        takeAlarm(h, sector);
        lastPosition_ = h.PositionNumber;
        lastSeconds_ = seconds;
    }

    void finish() { finishRecording(); }

private:
    bool startsNewRecording(const TBlockHeader5802& h, int64_t seconds) const {
        if (h.PositionNumber != lastPosition_ + 1) return true;
        return seconds < lastSeconds_ || seconds - lastSeconds_ > kMaxHeaderGapSeconds;
    }

    void startRecording(const TBlockHeader5802& h, uint32_t sector, int64_t seconds) {
        recording_ = TEntryRow5802{};
        recording_->FirstSector = sector;
        recording_->FirstPosition = h.PositionNumber;
        recording_->StartTime = headerTime(h);
        recording_->FirstPictureOffset = firstPictureOffset(h, sector);
        recording_->TypeFlag = kPlainTypeFlag;
        startSeconds_ = seconds;
    }

    void extendRecording(const TBlockHeader5802& h, uint32_t sector, int64_t seconds) {
        TEntryRow5802& row = *recording_;
        row.LastSector = sector;
        row.LastPosition = h.PositionNumber;
        row.PositionCount = row.LastPosition - row.FirstPosition + 1;
        row.EndTime = headerTime(h);
        row.ChannelMask = static_cast<uint16_t>(row.ChannelMask | pictureChannels(h));
        const int64_t durationMs = (seconds - startSeconds_) * 1000;
        row.DurationMs = durationMs > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(durationMs);
    }

    void takeAlarm(const TBlockHeader5802& h, uint32_t sector) {
        const bool carries = h.AlarmEvent >= 1 && h.AlarmEvent <= kHighestEvent && h.AlarmChannel >= 1 &&
                             h.AlarmChannel <= kHighestChannel;
        // A new recording has already closed the alarm of the one before.
        const bool continues = alarm_ && carries && alarm_->Event == h.AlarmEvent && alarm_->Channel == h.AlarmChannel;
        if (!continues) finishAlarm();
        if (!carries) return;
        if (!alarm_) {
            alarm_ = TAlarmRecord5802{};
            alarm_->FirstSector = sector;
            alarm_->FirstPosition = h.PositionNumber;
            alarm_->AlarmTime = headerTime(h);
            alarm_->ChannelMask = static_cast<uint16_t>(1u << (h.AlarmChannel - 1));
            alarm_->Channel = h.AlarmChannel;
            alarm_->Event = h.AlarmEvent;
            recording_->TypeFlag = kAlarmTypeFlag;
        }
        alarm_->LastSector = sector;
        alarm_->LastPosition = h.PositionNumber;
        alarm_->PositionCount = alarm_->LastPosition - alarm_->FirstPosition + 1;
        alarm_->EndTime = headerTime(h);
    }

    void finishAlarm() {
        if (alarm_) listing_.alarms.push_back(*alarm_);
        alarm_.reset();
    }

    void finishRecording() {
        finishAlarm();
        if (recording_) listing_.rows.push_back(*recording_);
        recording_.reset();
    }

    StreamListing& listing_;
    std::optional<TEntryRow5802> recording_;
    std::optional<TAlarmRecord5802> alarm_;
    uint32_t lastPosition_ = 0;
    int64_t lastSeconds_ = 0;
    int64_t startSeconds_ = 0;
};

}  // namespace

StreamListing walkStream(const SectorReader& readSector, uint32_t diskSectors, uint32_t maxHeaders) {
    StreamListing listing;
    std::array<uint8_t, records::kStreamHeaderBytes> sector{};
    if (!readSector(0, sector.data())) return listing;
    if (!std::equal(std::begin(kSignature5802), std::end(kSignature5802), sector.begin())) return listing;
    listing.disk5802 = true;

    Walker walker(listing);
    std::unordered_set<uint32_t> visited;
    uint32_t lba = records::le32(sector.data() + records::kStreamStartOffset);
    for (uint32_t steps = 0; steps < maxHeaders; ++steps) {
        if (lba == 0 || lba >= diskSectors || !visited.insert(lba).second) break;
        if (!readSector(lba, sector.data()) || !records::isStreamHeader(sector.data())) break;
        const TBlockHeader5802 header = *TBlockHeader5802::read(sector);
        const std::optional<int64_t> seconds = headerSeconds(header);
        if (!seconds) break;
        walker.take(header, lba, *seconds);
        lba = header.NextHeaderSector;
    }
    walker.finish();
    return listing;
}

}  // namespace gorsel
