// The header search of the 5802 stream. A header is found by looking at the
// sectors from a place on in order for the marker, read in runs that grow up
// to a 4 MB window; a sector the drive refuses hides none beside it. Only
// sectors that were really read are looked at, and a search by running
// number reads a bounded amount whatever the sectors claim.
// The moment search interpolates over sectors and moments between two bounds
// that close in on the wanted moment; it ends after a fixed number of probes
// even when the headers' times are out of order.
#include "storage/StreamSeek.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "platform/Trace.h"
#include "storage/SectorReader.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/records/ByteReader.h"

namespace {

constexpr uint32_t kSectorBytes = records::kStreamHeaderBytes;
constexpr int kMaxProbes = 64;
// The header search by running number: probes interpolate first, then halve
// what is still open, so that it ends however the headers lie.
constexpr int kInterpolatedProbes = 8;
constexpr int kMaxSeekProbes = 48;
// Headers this few behind the one wanted are followed along the chain, a
// sector each, where a probe would read a window.
constexpr uint32_t kLongestLinkWalk = 32;
// A scan reads this many sectors first and twice as many each time it
// finds no header, so that the usual short way to the next header reads
// little and a long one takes few reads.
constexpr uint32_t kFirstScanSectors = 16;

// The next header's sector, from the 512 bytes of a stream header at p.
uint32_t nextHeaderSector(const uint8_t* p) {
    const records::ByteReader header(std::span<const uint8_t>(p, records::kStreamHeaderBytes));
    return *header.field<&TBlockHeader5802::NextHeaderSector>();
}

uint32_t windowSectors(const StreamSearchBuffers& buffers) {
    const size_t sectors = buffers.HeaderSearchBuffer.size() / kSectorBytes;
    return static_cast<uint32_t>(std::min<size_t>(sectors, kHeaderSearchSectors));
}

const uint8_t* sectorOfWindow(const StreamSearchBuffers& buffers, uint32_t i) {
    return buffers.HeaderSearchBuffer.data() + size_t(i) * kSectorBytes;
}

// The sectors a search may still read.
class ReadAllowance {
public:
    explicit ReadAllowance(uint64_t sectors) : left_(sectors) {}
    // Up to `wanted` sectors of what is left, taken; 0 once it is spent.
    uint32_t take(uint32_t wanted) {
        const uint32_t granted = static_cast<uint32_t>(std::min<uint64_t>(wanted, left_));
        left_ -= granted;
        return granted;
    }
    bool spent() const { return left_ == 0; }

private:
    uint64_t left_;
};

// A run the drive refused, taken again in halves: a half that reads is
// kept, one that is refused is split again, so that one bad sector hides
// no header beside it. When both halves are refused the run is given up,
// as lies past the drive's end or in a wider stretch gone bad. What is not
// read stays zero, which no header is.
void readHalves(SectorReader& sectors, std::span<uint8_t> run, uint32_t lba, ReadAllowance& allowance) {
    const size_t count = run.size() / kSectorBytes;
    if (count < 2) return;
    const size_t half = count / 2;
    const std::array<std::span<uint8_t>, 2> halves = {run.first(half * kSectorBytes), run.subspan(half * kSectorBytes)};
    std::array<bool, 2> refused{};
    for (size_t i = 0; i < 2; ++i) {
        const uint32_t sectorsOf = static_cast<uint32_t>(halves[i].size() / kSectorBytes);
        refused[i] = allowance.take(sectorsOf) < sectorsOf ||
                     sectors.read(lba + static_cast<uint32_t>(i * half), halves[i]) == 0;
    }
    if (refused[0] && refused[1]) return;
    for (size_t i = 0; i < 2; ++i)
        if (refused[i]) readHalves(sectors, halves[i], lba + static_cast<uint32_t>(i * half), allowance);
}

// Reads `count` sectors at lba into the search buffer, sectors the drive
// refuses left zero.
void readRun(SectorReader& sectors, const StreamSearchBuffers& buffers, uint32_t lba, uint32_t count,
             ReadAllowance& allowance) {
    const std::span<uint8_t> run = buffers.HeaderSearchBuffer.first(size_t(count) * kSectorBytes);
    if (sectors.read(lba, run) == 0) readHalves(sectors, run, lba, allowance);
}

// The first sector in [lba, end) holding a stream header, with its bytes
// copied to out; reads forward in growing runs, no more than a window at a
// time and only what the allowance grants.
std::optional<uint64_t> scanForward(SectorReader& sectors, const StreamSearchBuffers& buffers, uint64_t lba,
                                    uint64_t end, ReadAllowance& allowance, uint8_t* out) {
    const uint32_t window = windowSectors(buffers);
    uint32_t run = std::min(kFirstScanSectors, window);
    for (uint64_t at = lba; at < end && at <= UINT32_MAX && run > 0;) {
        const uint64_t open = std::min<uint64_t>(end - at, uint64_t(UINT32_MAX) + 1 - at);
        const uint32_t count = allowance.take(static_cast<uint32_t>(std::min<uint64_t>(run, open)));
        if (count == 0) break;
        readRun(sectors, buffers, static_cast<uint32_t>(at), count, allowance);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* candidate = sectorOfWindow(buffers, i);
            if (!records::isStreamHeader(candidate)) continue;
            std::memcpy(out, candidate, kSectorBytes);
            return at + i;
        }
        at += count;
        run = std::min(run * 2, window);
    }
    return std::nullopt;
}

// The first header at or after lba within two windows: its sector, with its
// bytes copied to out.
std::optional<uint64_t> findHeader(SectorReader& sectors, const StreamSearchBuffers& buffers, uint64_t lba,
                                   uint8_t* out) {
    const uint64_t reach = uint64_t(windowSectors(buffers)) * 2;
    ReadAllowance allowance(reach);
    return scanForward(sectors, buffers, lba, lba + reach, allowance, out);
}

std::optional<TDateTime> headerMoment(std::span<const uint8_t> header) {
    const std::optional<TBlockHeader5802> h = TBlockHeader5802::read(header);
    if (!h) return std::nullopt;
    return PackedToDateTime(h->dateHalf(), h->timeHalf());
}

// The running number of the header in the sector; 0 for a sector that is too short.
uint32_t positionNumber(std::span<const uint8_t> header) {
    const std::optional<TBlockHeader5802> h = TBlockHeader5802::read(header);
    return h ? h->PositionNumber : 0;
}

// The sector a probe looks from: interpolated between the bounds by moments,
// halfway when the moments give no span, and never outside the bounds.
uint64_t probeSector(uint32_t lo, uint32_t hi, TDateTime tS, TDateTime tE, TDateTime t) {
    double fraction = tE > tS ? (t - tS) / (tE - tS) : 0.5;
    fraction = std::clamp(fraction, 0.0, 1.0);
    const uint64_t probe = lo + static_cast<uint64_t>(fraction * double(hi - lo));
    return std::clamp<uint64_t>(probe, lo, hi);
}

// The running numbers a recording spans past its first; 0 for bounds that run backward.
uint32_t positionSpan(const StreamBounds& bounds) {
    return bounds.LastPosition >= bounds.FirstPosition ? bounds.LastPosition - bounds.FirstPosition : 0;
}

// The sector a header index is looked for from: whole sectors per position,
// as the recorder lays the stream out; an entry of one position number has
// no span and is searched from its first sector.
uint64_t interpolatedSector(const StreamBounds& bounds, uint32_t index) {
    const uint32_t positions = positionSpan(bounds);
    const uint32_t step = positions == 0 || bounds.LastSector < bounds.FirstSector
                              ? 0
                              : (bounds.LastSector - bounds.FirstSector) / positions;
    return uint32_t(bounds.FirstSector + index * step);
}

struct FoundHeader {
    uint32_t sector = 0;
    uint32_t number = 0;
    std::array<uint8_t, kSectorBytes> bytes{};
};

// From the header along the chain towards the number wanted, while each next
// header lies after it, no further than lastSector, and counts up without
// passing the number; the header reached.
FoundHeader followChain(SectorReader& sectors, FoundHeader from, uint32_t wanted, uint32_t lastSector,
                        ReadAllowance& allowance) {
    while (from.number < wanted && allowance.take(1) == 1) {
        const uint32_t next = nextHeaderSector(from.bytes.data());
        if (next <= from.sector || next > lastSector) break;
        FoundHeader to;
        if (sectors.read(next, to.bytes) != kSectorBytes || !records::isStreamHeader(to.bytes.data())) break;
        to.sector = next;
        to.number = positionNumber(to.bytes);
        if (to.number <= from.number || to.number > wanted) break;
        from = to;
    }
    return from;
}

struct ProbeRange {
    uint64_t lo;
    uint64_t hi;
    uint32_t wanted;
    const StreamBounds& bounds;
    const std::optional<FoundHeader>& below;
    const std::optional<FoundHeader>& above;
    bool bisect;
};

// Interpolated between the nearest headers known on either side (the
// recording's first and last while none is), or halfway once interpolation
// has had its probes; always inside the range still open.
uint64_t nextProbe(const ProbeRange& r) {
    if (r.bisect) return r.lo + (r.hi - r.lo) / 2;
    const uint64_t fromSector = r.below ? r.below->sector : r.bounds.FirstSector;
    const uint64_t fromNumber = r.below ? r.below->number : r.bounds.FirstPosition;
    const uint64_t toSector = r.above ? r.above->sector : r.bounds.LastSector;
    const uint64_t toNumber = r.above ? r.above->number : r.bounds.LastPosition;
    uint64_t probe = r.lo;
    if (toNumber > fromNumber && toSector > fromSector && r.wanted > fromNumber) {
        probe = fromSector + (r.wanted - fromNumber) * (toSector - fromSector) / (toNumber - fromNumber);
    }
    return std::clamp(probe, r.lo, r.hi);
}

}  // namespace

StreamBounds StreamBounds::fromRow5802(const uint8_t* row) {
    const records::ByteReader r(std::span<const uint8_t>(row, records::kFieldOffset<&TEntryRow5802::PositionCount>));
    return {*r.field<&TEntryRow5802::FirstPosition>(), *r.field<&TEntryRow5802::LastPosition>(),
            *r.field<&TEntryRow5802::FirstSector>(), *r.field<&TEntryRow5802::LastSector>()};
}

uint32_t StreamBar::headerIndex(int64_t position) const {
    return static_cast<uint32_t>(std::clamp<int64_t>(position - minimum, 0, positionSpan(bounds)));
}

int64_t StreamBar::position(uint32_t positionNumber) const {
    return int64_t(positionNumber) - int64_t(bounds.FirstPosition) + minimum;
}

namespace {

// The headers found nearest the one wanted: below at or before it (the one
// wanted itself when it was found), above after it.
struct HeaderPlace {
    std::optional<FoundHeader> below;
    std::optional<FoundHeader> above;
};

// Probes that close in on the running number between the recording's sectors.
HeaderPlace probeForNumber(SectorReader& sectors, const StreamSearchBuffers& buffers, const StreamBounds& bounds,
                           uint32_t index, ReadAllowance& allowance) {
    const uint32_t wanted = bounds.FirstPosition + index;
    // The header wanted lies between lo and hi.
    uint64_t lo = bounds.FirstSector;
    uint64_t hi = std::max(bounds.LastSector, bounds.FirstSector);
    HeaderPlace place;
    uint64_t probe = std::clamp<uint64_t>(interpolatedSector(bounds, index), lo, hi);
    for (int i = 0; i < kMaxSeekProbes && lo <= hi; ++i) {
        if (place.below && wanted - place.below->number <= kLongestLinkWalk) break;
        FoundHeader found;
        const std::optional<uint64_t> at = scanForward(sectors, buffers, probe, hi + 1, allowance, found.bytes.data());
        // Sectors left unread say nothing of where the header lies.
        if (!at && allowance.spent()) break;
        bool before = false;
        if (at) {
            found.sector = static_cast<uint32_t>(*at);
            found.number = positionNumber(found.bytes);
            if (found.number == wanted) {
                place.below = found;
                break;
            }
            before = found.number < wanted;
            (before ? place.below : place.above) = found;
        }
        if (before) {
            lo = *at + 1;
        } else {
            // A header past the one wanted, or none up to hi, puts it before the probe.
            if (probe <= lo) break;
            hi = probe - 1;
        }
        probe = nextProbe({.lo = lo,
                           .hi = hi,
                           .wanted = wanted,
                           .bounds = bounds,
                           .below = place.below,
                           .above = place.above,
                           .bisect = i + 1 >= kInterpolatedProbes});
    }
    return place;
}

// From the nearest header before, on towards the one wanted: along the
// chain while its links hold, and where a link is broken or a header lost,
// on to the next header the disk holds after the last one reached. That
// header is the one wanted, one before it to go on from, or the nearest
// after it when the one wanted is lost.
void closeIn(SectorReader& sectors, const StreamSearchBuffers& buffers, const StreamBounds& bounds, uint32_t wanted,
             HeaderPlace& place, ReadAllowance& allowance) {
    const uint32_t lastSector = std::max(bounds.LastSector, bounds.FirstSector);
    uint64_t from = 0;
    while (place.below && place.below->number < wanted && !allowance.spent()) {
        if (wanted - place.below->number <= kLongestLinkWalk) {
            place.below = followChain(sectors, *place.below, wanted, lastSector, allowance);
            if (place.below->number == wanted) return;
        }
        const uint64_t end = place.above ? place.above->sector : uint64_t(lastSector) + 1;
        from = std::max<uint64_t>(from, uint64_t(place.below->sector) + 1);
        FoundHeader next;
        const std::optional<uint64_t> at = scanForward(sectors, buffers, from, end, allowance, next.bytes.data());
        if (!at) return;
        next.sector = static_cast<uint32_t>(*at);
        next.number = positionNumber(next.bytes);
        from = *at + 1;
        // A header that does not count on from the last one reached is no
        // part of this stretch of the recording.
        if (next.number <= place.below->number) continue;
        if (next.number > wanted) {
            place.above = next;
            return;
        }
        place.below = next;
    }
}

// The bounds with the last sector inside the drive: sectors past its end
// hold no header, and a probe there would spend what the search may read.
std::optional<StreamBounds> onDrive(const StreamBounds& bounds, uint64_t driveSectors) {
    if (driveSectors == 0 || bounds.FirstSector >= driveSectors) return std::nullopt;
    StreamBounds inside = bounds;
    inside.LastSector = static_cast<uint32_t>(std::min<uint64_t>(bounds.LastSector, driveSectors - 1));
    return inside;
}

HeaderPlace placeHeader(SectorReader& sectors, const StreamSearchBuffers& buffers, const StreamBounds& recording,
                        uint32_t headerIndex) {
    const std::optional<StreamBounds> bounds = onDrive(recording, sectors.sectorCount());
    if (!bounds) return {};
    const uint32_t index = std::min(headerIndex, positionSpan(*bounds));
    // Its probes and chain links together read no more than a window, whatever
    // the sectors claim: a damaged stream costs a move no more than this, and
    // a recorder's headers lie far closer.
    ReadAllowance allowance(kHeaderSearchSectors);
    HeaderPlace place = probeForNumber(sectors, buffers, *bounds, index, allowance);
    closeIn(sectors, buffers, *bounds, bounds->FirstPosition + index, place, allowance);
    return place;
}

std::optional<uint32_t> takeHeader(const StreamSearchBuffers& buffers, const std::optional<FoundHeader>& taken) {
    if (!taken) {
        platform::trace("error!! \n");
        return std::nullopt;
    }
    std::memcpy(buffers.StreamBlockHeader.data(), taken->bytes.data(), kSectorBytes);
    return taken->sector;
}

}  // namespace

std::optional<uint32_t> seekStreamHeader(SectorReader& sectors, const StreamSearchBuffers& buffers,
                                         const StreamBounds& bounds, uint32_t headerIndex) {
    if (buffers.StreamBlockHeader.size() < kSectorBytes || windowSectors(buffers) == 0) return std::nullopt;
    const HeaderPlace place = placeHeader(sectors, buffers, bounds, headerIndex);
    return takeHeader(buffers, place.below ? place.below : place.above);
}

std::optional<uint32_t> followingStreamHeader(SectorReader& sectors, const StreamSearchBuffers& buffers,
                                              const StreamBounds& recording, uint32_t sector) {
    const std::optional<TBlockHeader5802> shown = TBlockHeader5802::read(buffers.StreamBlockHeader);
    const std::optional<StreamBounds> bounds = onDrive(recording, sectors.sectorCount());
    if (!shown || !bounds || windowSectors(buffers) == 0 || shown->PositionNumber == UINT32_MAX) return std::nullopt;
    HeaderPlace place;
    place.below = FoundHeader{.sector = sector, .number = shown->PositionNumber, .bytes = {}};
    std::copy_n(buffers.StreamBlockHeader.begin(), kSectorBytes, place.below->bytes.begin());
    const uint32_t wanted = shown->PositionNumber + 1;
    ReadAllowance allowance(kHeaderSearchSectors);
    closeIn(sectors, buffers, *bounds, wanted, place, allowance);
    if (place.below->number == wanted) return takeHeader(buffers, place.below);
    if (place.above) return takeHeader(buffers, place.above);
    return std::nullopt;
}

std::optional<uint32_t> seekStreamHeaderOnward(SectorReader& sectors, const StreamSearchBuffers& buffers,
                                               const StreamBounds& bounds, uint32_t headerIndex) {
    if (buffers.StreamBlockHeader.size() < kSectorBytes || windowSectors(buffers) == 0) return std::nullopt;
    const HeaderPlace place = placeHeader(sectors, buffers, bounds, headerIndex);
    const uint32_t wanted = bounds.FirstPosition + std::min(headerIndex, positionSpan(bounds));
    return takeHeader(buffers, place.below && place.below->number == wanted ? place.below : place.above);
}

std::optional<uint32_t> nextStreamHeader(SectorReader& sectors, std::span<uint8_t> StreamBlockHeader, uint32_t sector,
                                         uint32_t lastSector) {
    const std::optional<TBlockHeader5802> shown = TBlockHeader5802::read(StreamBlockHeader);
    if (!shown) return std::nullopt;
    // Only a link forward can be followed: a chain that turns back would never end.
    const uint32_t next = shown->NextHeaderSector;
    if (next <= sector || next > lastSector) return std::nullopt;
    std::array<uint8_t, kSectorBytes> header{};
    if (sectors.read(next, header) != kSectorBytes || !records::isStreamHeader(header.data())) return std::nullopt;
    std::memcpy(StreamBlockHeader.data(), header.data(), kSectorBytes);
    return next;
}

// The header before lies below the one it links to, as far as its audio part
// and pictures reach: at most two windows below, read downward in growing
// runs, each looked at from its top down, so that the nearest header naming
// `sector` is the one taken and the usual short way back reads little.
std::optional<uint32_t> previousStreamHeader(SectorReader& sectors, const StreamSearchBuffers& buffers, uint32_t sector,
                                             uint32_t firstSector) {
    const uint32_t window = windowSectors(buffers);
    if (window == 0 || buffers.StreamBlockHeader.size() < kSectorBytes || sector <= firstSector) return std::nullopt;
    const uint64_t reach = uint64_t(window) * 2;
    const uint32_t floor = sector - static_cast<uint32_t>(std::min<uint64_t>(reach, sector - firstSector));
    ReadAllowance allowance(reach);
    uint32_t run = std::min(kFirstScanSectors, window);
    for (uint32_t top = sector; top > floor; run = std::min(run * 2, window)) {
        const uint32_t count = allowance.take(std::min(run, top - floor));
        if (count == 0) break;
        const uint32_t bottom = top - count;
        readRun(sectors, buffers, bottom, count, allowance);
        for (uint32_t i = count; i-- > 0;) {
            const uint8_t* candidate = sectorOfWindow(buffers, i);
            if (!records::isStreamHeader(candidate) || nextHeaderSector(candidate) != sector) continue;
            std::memcpy(buffers.StreamBlockHeader.data(), candidate, kSectorBytes);
            return bottom + i;
        }
        top = bottom;
    }
    return std::nullopt;
}

StreamTimeResult SearchDiskStreamTime(SectorReader& sectors, const StreamSearchBuffers& buffers, uint32_t lo,
                                      uint32_t hi, TDateTime s, TDateTime e, TDateTime t) {
    const uint32_t window = windowSectors(buffers);
    if (window == 0) return {};
    // The bounds close in on t: the header at lo lies before it, the one at hi
    // after it, so the header wanted is past lo and at or before hi. Until a
    // probe finds better, the sectors at lo and hi stand for those headers.
    std::array<uint8_t, kSectorBytes> atLo{};
    std::array<uint8_t, kSectorBytes> atHi{};
    sectors.read(lo, atLo);
    sectors.read(hi, atHi);
    std::array<uint8_t, kSectorBytes>* found = &atLo;
    TDateTime tS = s;
    TDateTime tE = e;
    // Probes look in [from, ceiling): past a header known to lie before t, and
    // below a sector from which the next header is already known to be hi's.
    uint64_t from = lo;
    uint64_t ceiling = uint64_t(hi) + 1;
    bool halving = false;
    for (int probe = 0; probe < kMaxProbes && lo < hi; ++probe) {
        if (hi - lo < window) {
            // Short range: the first header in the window from lo that reaches t,
            // or the sector at lo when none does.
            found = &atLo;
            const size_t got = sectors.read(lo, buffers.HeaderSearchBuffer.first(size_t(window) * kSectorBytes));
            for (size_t i = 0; i < got / kSectorBytes; ++i) {
                const std::span<const uint8_t> candidate = buffers.HeaderSearchBuffer.subspan(i * kSectorBytes, kSectorBytes);
                if (!records::isStreamHeader(candidate.data())) continue;
                const std::optional<TDateTime> moment = headerMoment(candidate);
                if (!moment) return {0, true};
                if (*moment < t) continue;
                std::copy(candidate.begin(), candidate.end(), atHi.begin());
                found = &atHi;
                break;
            }
            break;
        }
        if (from >= ceiling) {
            found = &atHi;  // no header between lo and hi: hi's is the first after t
            break;
        }
        // Interpolate while that makes headway; once a probe found nothing new
        // below hi, halve the part still open instead.
        const uint64_t start = halving ? from + (ceiling - from) / 2
                                       : std::clamp<uint64_t>(probeSector(lo, hi, tS, tE, t), from, ceiling - 1);
        std::array<uint8_t, kSectorBytes> probed{};
        const std::optional<uint64_t> at = findHeader(sectors, buffers, start, probed.data());
        if (!at) {
            // The header found before stands.
            platform::trace("error!! \n");
            break;
        }
        if (*at >= hi) {
            ceiling = start;
            halving = true;
            continue;
        }
        const std::optional<TDateTime> moment = headerMoment(probed);
        if (!moment) return {0, true};
        if (*moment == t) {
            atLo = probed;
            found = &atLo;
            break;
        }
        if (*moment > t) {
            hi = static_cast<uint32_t>(*at);
            atHi = probed;
            tE = *moment;
            ceiling = uint64_t(hi) + 1;
            found = &atHi;
        } else {
            lo = static_cast<uint32_t>(*at);
            atLo = probed;
            tS = *moment;
            from = *at + 1;
            found = &atLo;
        }
    }
    return {positionNumber(*found), false};
}
