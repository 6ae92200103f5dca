// Recordings and alarms from the chain of stream headers (the rules are told
// in Gorsel.h).
#include "storage/gorsel/StreamWalk.h"

#include <algorithm>
#include <optional>

#include "storage/gorsel/ChainLoopWatch.h"
#include "storage/gorsel/HeaderFields.h"
#include "storage/records/BlockHeader5802.h"

namespace gorsel {
namespace {

constexpr uint8_t kHighestEvent = 3;
constexpr uint8_t kHighestChannel = 16;
constexpr uint32_t kAlarmTypeFlag = 0;
constexpr uint32_t kPlainTypeFlag = 1;

constexpr bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Leap days in the years from 2000 up to, not including, the year.
constexpr int64_t leapDaysSince2000(int year) {
    const auto before = [](int y) { return (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400; };
    return before(year) - before(2000);
}

// Seconds since 2000-01-01 of a header's time, or none when it is no valid time.
std::optional<int64_t> headerSeconds(const HeaderFields& h) {
    static constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int month = h.month();
    const int day = h.day();
    const int year = 2000 + h.year();
    if (month < 1 || month > 12 || day < 1) return std::nullopt;
    const bool leap = isLeapYear(year);
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
    if (h.hour() > 23 || h.minute() > 59 || h.second() > 59) return std::nullopt;
    const int64_t days = int64_t(h.year()) * 365 + leapDaysSince2000(year) + kDaysBeforeMonth[month - 1] +
                         (month > 2 && leap ? 1 : 0) + day - 1;
    return days * 86400 + h.hour() * 3600 + h.minute() * 60 + h.second();
}

TRecTime2000 headerTime(const HeaderFields& h) {
    return {h.year(), h.month(), h.day(), 0, h.hour(), h.minute(), h.second(), 0};
}

// Channels of the picture items; the pictures end at the first item that is no picture.
uint16_t pictureChannels(const HeaderFields& h) {
    uint16_t mask = 0;
    for (size_t k = 1; k < records::kStreamItems; ++k) {
        const TStreamItem5802 item = h.item(k);
        if (item.Kind != records::kStreamPictureItem) break;
        mask = static_cast<uint16_t>(mask | (1u << (item.Channel & 0x0F)));
    }
    return mask;
}

int16_t firstPictureOffset(const HeaderFields& h, uint32_t headerSector) {
    const TStreamItem5802 first = h.item(1);
    if (first.Kind != records::kStreamPictureItem) return 0;
    const int64_t offset = int64_t(h.baseSector()) + first.SectorOffset - int64_t(headerSector);
    return offset >= INT16_MIN && offset <= INT16_MAX ? static_cast<int16_t>(offset) : 0;
}

// A sector the walk may take as a header: inside the disk, readable, marked
// and of a valid time. A header whose time is no date is damaged, and the
// walk goes past it as past a header lost.
struct IntactHeader {
    uint32_t sector;
    uint32_t number;
};

std::optional<IntactHeader> intactHeader(const SectorSource& sectors, uint32_t lba, uint32_t diskSectors) {
    if (lba == 0 || lba >= diskSectors) return std::nullopt;
    const uint8_t* sector = sectors(lba);
    if (!sector || !records::isStreamHeader(sector)) return std::nullopt;
    const HeaderFields header(sector);
    if (!headerSeconds(header)) return std::nullopt;
    return IntactHeader{lba, header.positionNumber()};
}

// The first intact header in the `reach` sectors after `after`.
std::optional<IntactHeader> firstIntactHeader(const SectorSource& sectors, uint64_t after, uint64_t reach,
                                              uint32_t diskSectors) {
    const uint64_t end = std::min<uint64_t>(diskSectors, after + 1 + reach);
    for (uint64_t lba = after + 1; lba < end; ++lba) {
        const std::optional<IntactHeader> found = intactHeader(sectors, static_cast<uint32_t>(lba), diskSectors);
        if (found) return found;
    }
    return std::nullopt;
}

// Sector 0 names nothing but the family, so the chain begins at the first
// intact stream header of the data area.
std::optional<IntactHeader> findFirstHeader(const SectorSource& sectors, uint32_t diskSectors) {
    return firstIntactHeader(sectors, kDataAreaFirstSector - 1, kFirstHeaderScanSectors, diskSectors);
}

// How the walk reached a header: by the link of the one before, or, where
// that link could not be followed, as the next header along the disk.
enum class Reached { ByLink, AlongTheDisk };

// Running numbers count one a header. A header reached along the disk may
// follow headers that were lost, and then counts on by more than one, by no
// more than the headers the disk's reach between them can hold.
bool countsOn(uint32_t last, uint32_t number, Reached how) {
    const int64_t step = int64_t(number) - int64_t(last);
    return how == Reached::ByLink ? step == 1 : step >= 1 && step <= int64_t(records::kNextStreamHeaderReach);
}

class Walker {
public:
    Walker(StreamListing& listing, const WalkLimits& limits) : listing_(listing), limits_(limits) {}

    void take(const HeaderFields& h, uint32_t sector, int64_t seconds, Reached how) {
        if (!recording_ || startsNewRecording(h, seconds, how)) {
            finishRecording();
            startRecording(h, sector, seconds);
        }
        extendRecording(h, sector, seconds);
        takeAlarm(h, sector);
        lastPosition_ = h.positionNumber();
        lastSeconds_ = seconds;
    }

    void finish() { finishRecording(); }

    uint32_t lastPosition() const { return lastPosition_; }

private:
    bool startsNewRecording(const HeaderFields& h, int64_t seconds, Reached how) const {
        if (!countsOn(lastPosition_, h.positionNumber(), how)) return true;
        return seconds < lastSeconds_ || seconds - lastSeconds_ > kMaxHeaderGapSeconds;
    }

    void startRecording(const HeaderFields& h, uint32_t sector, int64_t seconds) {
        recording_ = TEntryRow5802{};
        recording_->FirstSector = sector;
        recording_->FirstPosition = h.positionNumber();
        recording_->StartTime = headerTime(h);
        recording_->FirstPictureOffset = firstPictureOffset(h, sector);
        recording_->TypeFlag = kPlainTypeFlag;
        startSeconds_ = seconds;
    }

    void extendRecording(const HeaderFields& h, uint32_t sector, int64_t seconds) {
        TEntryRow5802& row = *recording_;
        row.LastSector = sector;
        row.LastPosition = h.positionNumber();
        row.PositionCount = row.LastPosition - row.FirstPosition + 1;
        row.EndTime = headerTime(h);
        row.ChannelMask = static_cast<uint16_t>(row.ChannelMask | pictureChannels(h));
        const int64_t durationMs = (seconds - startSeconds_) * 1000;
        row.DurationMs = durationMs > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(durationMs);
    }

    void takeAlarm(const HeaderFields& h, uint32_t sector) {
        const bool carries = h.alarmEvent() >= 1 && h.alarmEvent() <= kHighestEvent && h.alarmChannel() >= 1 &&
                             h.alarmChannel() <= kHighestChannel;
        // A new recording has already closed the alarm of the one before.
        const bool continues = alarm_ && carries && alarm_->Event == h.alarmEvent() && alarm_->Channel == h.alarmChannel();
        if (!continues) finishAlarm();
        if (!carries) return;
        if (!alarm_) {
            alarm_ = TAlarmRecord5802{};
            alarm_->FirstSector = sector;
            alarm_->FirstPosition = h.positionNumber();
            alarm_->AlarmTime = headerTime(h);
            alarm_->ChannelMask = static_cast<uint16_t>(1u << (h.alarmChannel() - 1));
            alarm_->Channel = h.alarmChannel();
            alarm_->Event = h.alarmEvent();
            recording_->TypeFlag = kAlarmTypeFlag;
        }
        alarm_->LastSector = sector;
        alarm_->LastPosition = h.positionNumber();
        alarm_->PositionCount = alarm_->LastPosition - alarm_->FirstPosition + 1;
        alarm_->EndTime = headerTime(h);
    }

    void finishAlarm() {
        if (!alarm_) return;
        if (listing_.alarms.size() < limits_.maxAlarms) listing_.alarms.push_back(*alarm_);
        else ++listing_.alarmsLeftOut;
        alarm_.reset();
    }

    void finishRecording() {
        finishAlarm();
        if (!recording_) return;
        if (listing_.rows.size() < limits_.maxRows) listing_.rows.push_back(*recording_);
        else ++listing_.rowsLeftOut;
        recording_.reset();
    }

    StreamListing& listing_;
    const WalkLimits& limits_;
    std::optional<TEntryRow5802> recording_;
    std::optional<TAlarmRecord5802> alarm_;
    uint32_t lastPosition_ = 0;
    int64_t lastSeconds_ = 0;
    int64_t startSeconds_ = 0;
};

struct ChainWalk {
    const SectorSource& sectors;
    uint32_t diskSectors;
    const ProgressReport& progress;
};

// The next header along the disk after the furthest one taken. The last
// answer is kept: a walk whose links lead on behind that header asks again
// from the same place, and the disk is read there once.
class AlongTheDisk {
public:
    explicit AlongTheDisk(const ChainWalk& walk) : walk_(walk) {}

    std::optional<IntactHeader> after(uint32_t furthest) {
        if (!asked_ || askedAfter_ != furthest) {
            asked_ = true;
            askedAfter_ = furthest;
            found_ = firstIntactHeader(walk_.sectors, furthest, records::kNextStreamHeaderReach, walk_.diskSectors);
        }
        return found_;
    }

private:
    const ChainWalk& walk_;
    bool asked_ = false;
    uint32_t askedAfter_ = 0;
    std::optional<IntactHeader> found_;
};

struct Step {
    uint32_t sector;
    Reached how;
};

// Where the walk goes on from a header numbered `last`: the header its link
// names when that counts on from it. Where the link is broken (none, as
// when it was zeroed, points past the disk or at no intact header), the
// next header along the disk. A link to an intact header that does not count
// on starts another recording, unless the disk holds the header that counts on
// right after the furthest one taken: the link then passed over headers.
std::optional<Step> nextStep(const ChainWalk& walk, AlongTheDisk& disk, std::optional<uint32_t> link, uint32_t last,
                             uint32_t furthest) {
    const std::optional<IntactHeader> linked =
        link ? intactHeader(walk.sectors, *link, walk.diskSectors) : std::nullopt;
    if (linked && countsOn(last, linked->number, Reached::ByLink)) return Step{linked->sector, Reached::ByLink};
    const std::optional<IntactHeader> along = disk.after(furthest);
    if (along && (!linked || (along->sector != linked->sector && countsOn(last, along->number, Reached::ByLink))))
        return Step{along->sector, Reached::AlongTheDisk};
    if (linked) return Step{linked->sector, Reached::ByLink};
    return std::nullopt;
}

// Walks from the first header. Its links may lead anywhere on the disk
// until the walk first goes on along the disk; from then on, only links to
// headers past the furthest one taken are followed, so that no header is
// taken twice. A loop the links run into before that ends them: without
// linkedHeaders the walk gives the loop's length (the listing is then not
// the one to keep); with it, the links are left after that many headers,
// those the chain holds before the loop closes, and the walk goes on along
// the disk.
std::optional<uint32_t> walkChain(const ChainWalk& walk, uint32_t first, const WalkLimits& limits,
                                  std::optional<uint32_t> linkedHeaders, StreamListing& listing) {
    Walker walker(listing, limits);
    ChainLoopWatch loopWatch(first);
    AlongTheDisk disk(walk);
    bool linksOnly = true;
    uint32_t furthest = first;
    Step step{first, Reached::ByLink};
    for (uint32_t taken = 0; taken < limits.maxHeaders;) {
        // The step was found intact; a drive that no longer gives it ends the walk.
        const uint8_t* sector = walk.sectors(step.sector);
        if (!sector) break;
        const HeaderFields header(sector);
        const std::optional<int64_t> seconds = headerSeconds(header);
        if (!records::isStreamHeader(sector) || !seconds) break;
        walker.take(header, step.sector, *seconds, step.how);
        ++taken;
        furthest = std::max(furthest, step.sector);
        if (walk.progress && taken % kProgressEveryHeaders == 0 &&
            !walk.progress({taken, step.sector, walk.diskSectors})) {
            listing.stopped = true;
            break;
        }
        const uint32_t named = header.nextHeaderSector();
        std::optional<uint32_t> link = named;
        if (linksOnly) {
            if (!linkedHeaders && loopWatch.closesLoop(named)) return loopWatch.loopLength();
            if (linkedHeaders && taken >= *linkedHeaders) link.reset();
        } else if (named <= furthest) {
            link.reset();
        }
        const std::optional<Step> next = nextStep(walk, disk, link, walker.lastPosition(), furthest);
        if (!next) break;
        if (next->how == Reached::AlongTheDisk) linksOnly = false;
        step = *next;
    }
    walker.finish();
    return std::nullopt;
}

std::optional<uint32_t> nextSector(const SectorSource& sectors, uint32_t lba) {
    const uint8_t* sector = sectors(lba);
    if (!sector) return std::nullopt;
    return HeaderFields(sector).nextHeaderSector();
}

// The number of distinct headers of a chain that loops back after loopLength
// links: the headers before the loop and those in it.
std::optional<uint32_t> distinctHeaders(const SectorSource& sectors, uint32_t first, uint32_t loopLength,
                                        uint32_t maxHeaders) {
    uint32_t behind = first;
    uint32_t ahead = first;
    for (uint32_t k = 0; k < loopLength; ++k) {
        const std::optional<uint32_t> next = nextSector(sectors, ahead);
        if (!next) return std::nullopt;
        ahead = *next;
    }
    for (uint32_t beforeLoop = 0; beforeLoop < maxHeaders; ++beforeLoop) {
        if (behind == ahead) return beforeLoop + loopLength;
        const std::optional<uint32_t> nextBehind = nextSector(sectors, behind);
        const std::optional<uint32_t> nextAhead = nextSector(sectors, ahead);
        if (!nextBehind || !nextAhead) return std::nullopt;
        behind = *nextBehind;
        ahead = *nextAhead;
    }
    return std::nullopt;
}

}  // namespace

StreamListing walkStream(const SectorSource& sectors, uint32_t diskSectors, const WalkLimits& limits,
                         const ProgressReport& progress) {
    StreamListing listing;
    const uint8_t* sector0 = sectors(0);
    if (!sector0 ||
        !std::equal(std::begin(records::kDiskSignature5802), std::end(records::kDiskSignature5802), sector0))
        return listing;
    listing.disk5802 = true;
    const std::optional<IntactHeader> first = findFirstHeader(sectors, diskSectors);
    if (!first) return listing;

    const ChainWalk walk{sectors, diskSectors, progress};
    const std::optional<uint32_t> loopLength = walkChain(walk, first->sector, limits, std::nullopt, listing);
    if (!loopLength) return listing;
    // A loop ends the links at the first header met again, never the list:
    // walk once more, leaving the links once the headers before the loop
    // closes are taken.
    const std::optional<uint32_t> distinct = distinctHeaders(sectors, first->sector, *loopLength, limits.maxHeaders);
    if (!distinct) return listing;
    listing = StreamListing{};
    listing.disk5802 = true;
    walkChain(walk, first->sector, limits, *distinct, listing);
    return listing;
}

}  // namespace gorsel
