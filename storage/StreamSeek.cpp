// The header search of the 5802 stream. A header is found by looking at the
// sectors of a 4 MB window in order for the marker; when the window holds none
// the next one is searched. Only sectors that were really read are looked at.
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

namespace {

constexpr uint32_t kSectorBytes = records::kStreamHeaderBytes;
constexpr uint32_t kWindowSectors = 8192;
constexpr int kMaxProbes = 64;
// The header search by running number: probes interpolate first, then halve
// what is still open, so that it ends however the headers lie.
constexpr int kInterpolatedProbes = 8;
constexpr int kMaxSeekProbes = 48;
// Headers this few behind the one wanted are followed along the chain, a
// sector each, where a probe would read a window.
constexpr uint32_t kLongestLinkWalk = 32;
constexpr size_t kNextHeaderOffset = offsetof(TBlockHeader5802, NextHeaderSector);

uint32_t windowSectors(const StreamSearchBuffers& buffers) {
    return static_cast<uint32_t>(std::min<size_t>(buffers.HeaderSearchBuffer.size() / kSectorBytes, kWindowSectors));
}

// Reads a window at lba and returns the index of its first header sector.
std::optional<uint32_t> findInWindow(SectorReader& sectors, const StreamSearchBuffers& buffers, uint64_t lba) {
    const uint32_t window = windowSectors(buffers);
    if (window == 0 || lba > UINT32_MAX) return std::nullopt;
    const size_t got =
        sectors.read(static_cast<uint32_t>(lba), buffers.HeaderSearchBuffer.first(size_t(window) * kSectorBytes));
    for (size_t i = 0; i < got / kSectorBytes; ++i) {
        if (records::isStreamHeader(buffers.HeaderSearchBuffer.data() + i * kSectorBytes))
            return static_cast<uint32_t>(i);
    }
    return std::nullopt;
}

const uint8_t* sectorOfWindow(const StreamSearchBuffers& buffers, uint32_t i) {
    return buffers.HeaderSearchBuffer.data() + size_t(i) * kSectorBytes;
}

// The first header at or after lba within two windows: its sector, with its
// bytes copied to out.
std::optional<uint64_t> findHeader(SectorReader& sectors, const StreamSearchBuffers& buffers, uint64_t lba,
                                   uint8_t* out) {
    for (int window = 0; window < 2; ++window) {
        const uint64_t start = lba + uint64_t(window) * windowSectors(buffers);
        if (const std::optional<uint32_t> i = findInWindow(sectors, buffers, start)) {
            std::memcpy(out, sectorOfWindow(buffers, *i), kSectorBytes);
            return start + *i;
        }
    }
    return std::nullopt;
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
FoundHeader followChain(SectorReader& sectors, FoundHeader from, uint32_t wanted, uint32_t lastSector) {
    while (from.number < wanted) {
        const uint32_t next = records::le32(from.bytes.data() + kNextHeaderOffset);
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
    return {records::le32(row + 12), records::le32(row + 8), records::le32(row + 4), records::le32(row)};
}

uint32_t StreamBar::headerIndex(int64_t position) const {
    return static_cast<uint32_t>(std::clamp<int64_t>(position - minimum, 0, positionSpan(bounds)));
}

int64_t StreamBar::position(uint32_t positionNumber) const {
    return int64_t(positionNumber) - int64_t(bounds.FirstPosition) + minimum;
}

bool SeekBlockHeader(SectorReader& sectors, const StreamSearchBuffers& buffers, const StreamBounds& bounds,
                     uint32_t position) {
    if (buffers.StreamBlockHeader.size() < kSectorBytes) return false;
    std::array<uint8_t, kSectorBytes> header{};
    const std::optional<uint64_t> found = findHeader(sectors, buffers, interpolatedSector(bounds, position), header.data());
    if (!found || *found > UINT32_MAX) {
        platform::trace("error!! \n");
        return false;
    }
    std::memcpy(buffers.StreamBlockHeader.data(), header.data(), kSectorBytes);
    return true;
}

std::optional<uint32_t> seekStreamHeader(SectorReader& sectors, const StreamSearchBuffers& buffers,
                                         const StreamBounds& bounds, uint32_t headerIndex) {
    if (buffers.StreamBlockHeader.size() < kSectorBytes) return std::nullopt;
    const uint32_t index = std::min(headerIndex, positionSpan(bounds));
    const uint32_t wanted = bounds.FirstPosition + index;
    // The header wanted lies between lo and hi; below and above are the
    // nearest headers found on either side of it.
    uint64_t lo = bounds.FirstSector;
    uint64_t hi = std::max(bounds.LastSector, bounds.FirstSector);
    std::optional<FoundHeader> below;
    std::optional<FoundHeader> above;
    uint64_t probe = std::clamp<uint64_t>(interpolatedSector(bounds, index), lo, hi);
    for (int i = 0; i < kMaxSeekProbes && lo <= hi; ++i) {
        if (below && wanted - below->number <= kLongestLinkWalk) break;
        FoundHeader found;
        const std::optional<uint64_t> at = findHeader(sectors, buffers, probe, found.bytes.data());
        bool before = false;
        if (at && *at <= hi) {
            found.sector = static_cast<uint32_t>(*at);
            found.number = positionNumber(found.bytes);
            if (found.number == wanted) {
                below = found;
                break;
            }
            before = found.number < wanted;
            (before ? below : above) = found;
        }
        if (before) {
            lo = *at + 1;
        } else {
            // A header past the one wanted, or none within the windows up to
            // hi, puts it before the probe.
            if (probe <= lo) break;
            hi = probe - 1;
        }
        probe = nextProbe({.lo = lo, .hi = hi, .wanted = wanted, .bounds = bounds, .below = below, .above = above,
                           .bisect = i + 1 >= kInterpolatedProbes});
    }
    // The chain leads on from the nearest header before, however far the
    // windows reach.
    if (below && wanted - below->number <= kLongestLinkWalk) {
        below = followChain(sectors, *below, wanted, std::max(bounds.LastSector, bounds.FirstSector));
    }
    const std::optional<FoundHeader>& taken = below ? below : above;
    if (!taken) {
        platform::trace("error!! \n");
        return std::nullopt;
    }
    std::memcpy(buffers.StreamBlockHeader.data(), taken->bytes.data(), kSectorBytes);
    return taken->sector;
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
// and pictures reach; the windows are searched from their top down, so that
// the nearest header naming `sector` is the one taken.
std::optional<uint32_t> previousStreamHeader(SectorReader& sectors, const StreamSearchBuffers& buffers, uint32_t sector,
                                             uint32_t firstSector) {
    const uint32_t window = windowSectors(buffers);
    if (window == 0 || buffers.StreamBlockHeader.size() < kSectorBytes) return std::nullopt;
    uint32_t top = sector;
    for (int pass = 0; pass < 2 && top > firstSector; ++pass) {
        const uint32_t bottom = top - std::min(window, top - firstSector);
        const size_t got =
            sectors.read(bottom, buffers.HeaderSearchBuffer.first(size_t(top - bottom) * kSectorBytes)) / kSectorBytes;
        for (size_t i = got; i-- > 0;) {
            const uint8_t* candidate = sectorOfWindow(buffers, static_cast<uint32_t>(i));
            if (!records::isStreamHeader(candidate) || records::le32(candidate + kNextHeaderOffset) != sector) continue;
            std::memcpy(buffers.StreamBlockHeader.data(), candidate, kSectorBytes);
            return bottom + static_cast<uint32_t>(i);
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
