// A lower bound over the recording's running numbers: a probe takes the
// header of its number, or the nearest found after it where that one is
// lost, so the headers between the probe and the one taken are known to be
// lost. The first probe is the header the moment search found, the second its
// neighbour towards the second; a sound stream needs no more. Each probe
// reads at most what one header search may.
#include "storage/StreamSecondSearch.h"

#include <algorithm>
#include <optional>

#include "storage/DriveSectorReader.h"
#include "storage/MemoryStream.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockHeader5802.h"

namespace {

// Probes of one search: a halving over four billion running numbers takes 32.
constexpr int kMaxProbes = 40;
// Headers of one second whose pictures are looked at.
constexpr int kMostHeadersOfASecond = 64;

struct StreamHeaderAt {
    uint32_t sector = 0;
    TBlockHeader5802 header{};
    TDateTime moment = 0;
};

class StreamSecond {
public:
    StreamSecond(TNoxTool& tool, TRecordingFacts& facts, int drive, const StreamSearchBuffers& buffers,
                 const StreamBar& bar, TDateTime t)
        : tool_(tool), facts_(facts), drive_(drive), sectors_(tool, drive), buffers_(buffers), bar_(bar), t_(t) {}

    SecondSearchResult run(uint32_t foundNumber) {
        const StreamBounds& bounds = bar_.bounds;
        const int64_t span =
            bounds.LastPosition >= bounds.FirstPosition ? bounds.LastPosition - bounds.FirstPosition : 0;
        // The first index whose header reaches the second lies in [lo, hi];
        // hi past the span: none does.
        int64_t lo = 0;
        int64_t hi = span + 1;
        std::optional<StreamHeaderAt> before;
        std::optional<StreamHeaderAt> reaching;
        int64_t probe = std::clamp<int64_t>(int64_t(foundNumber) - bounds.FirstPosition, lo, hi - 1);
        for (int i = 0; i < kMaxProbes && lo < hi; ++i) {
            const std::optional<StreamHeaderAt> at = onward(uint32_t(probe));
            if (noDate_) return {SecondFound::NoDate};
            int64_t next = 0;
            if (!at || at->moment >= t_) {
                if (at && (!reaching || at->header.PositionNumber < reaching->header.PositionNumber)) reaching = at;
                hi = probe;
                next = i == 0 ? probe - 1 : lo + (hi - lo) / 2;
            } else {
                if (!before || at->header.PositionNumber > before->header.PositionNumber) before = at;
                lo = indexOf(*at) + 1;
                next = i == 0 ? lo : lo + (hi - lo) / 2;
            }
            probe = std::clamp<int64_t>(next, lo, std::max(lo, hi - 1));
        }
        if (reaching && reaching->moment == t_) return pictureOfTheSecond(*reaching);
        // Headers between the last one before the second and the first after it were lost.
        const int64_t firstUnknown = before ? indexOf(*before) + 1 : 0;
        const int64_t reachedAt = reaching ? indexOf(*reaching) : span + 1;
        return {reachedAt > firstUnknown ? SecondFound::PicturesLost : SecondFound::NotHeld};
    }

private:
    int64_t indexOf(const StreamHeaderAt& at) const {
        return int64_t(at.header.PositionNumber) - int64_t(bar_.bounds.FirstPosition);
    }

    std::optional<StreamHeaderAt> taken(std::optional<uint32_t> sector) {
        if (!sector) return std::nullopt;
        const std::optional<TBlockHeader5802> header = TBlockHeader5802::read(buffers_.StreamBlockHeader);
        if (!header) return std::nullopt;
        const std::optional<TDateTime> moment = PackedToDateTime(header->dateHalf(), header->timeHalf());
        if (!moment) {
            noDate_ = true;
            return std::nullopt;
        }
        return StreamHeaderAt{*sector, *header, *moment};
    }

    // The header of the index, or the nearest found after it.
    std::optional<StreamHeaderAt> onward(uint32_t index) {
        return taken(seekStreamHeaderOnward(sectors_, buffers_, bar_.bounds, index));
    }

    std::optional<StreamHeaderAt> following(const StreamHeaderAt& at) {
        at.header.write(buffers_.StreamBlockHeader.data());
        return taken(followingStreamHeader(sectors_, buffers_, bar_.bounds, at.sector));
    }

    // The first header of the second, or one after it of the same second,
    // with a picture that can be read.
    SecondSearchResult pictureOfTheSecond(StreamHeaderAt at) {
        for (int i = 0; i < kMostHeadersOfASecond; ++i) {
            if (showsAPicture(at.header)) {
                const int64_t position = bar_.position(at.header.PositionNumber);
                return {SecondFound::Picture, uint32_t(std::clamp<int64_t>(position, 0, UINT32_MAX))};
            }
            const std::optional<StreamHeaderAt> next = following(at);
            if (noDate_) return {SecondFound::NoDate};
            if (!next || next->moment != t_) break;
            at = *next;
        }
        return {SecondFound::PicturesLost};
    }

    bool showsAPicture(const TBlockHeader5802& header) {
        for (size_t k = 1; k < header.pictureItemsEnd(); ++k) {
            const std::optional<uint32_t> sector = header.itemSector(k);
            if (sector && tool_.ReadPicture(drive_, *sector, stream_, facts_, storage::kDisk5802Family) != -1) {
                return true;
            }
        }
        return false;
    }

    TNoxTool& tool_;
    TRecordingFacts& facts_;
    int drive_;
    DriveSectorReader sectors_;
    const StreamSearchBuffers& buffers_;
    const StreamBar& bar_;
    TDateTime t_;
    MemoryStream stream_;
    bool noDate_ = false;
};

}  // namespace

SecondSearchResult SearchStreamSecond(TNoxTool& tool, TRecordingFacts& facts, int drive,
                                      const StreamSearchBuffers& buffers, const StreamBar& bar, TDateTime start,
                                      TDateTime end, TDateTime t) {
    if (buffers.StreamBlockHeader.size() < records::kStreamHeaderBytes) return {};
    DriveSectorReader sectors(tool, drive);
    const StreamTimeResult found =
        SearchDiskStreamTime(sectors, buffers, bar.bounds.FirstSector, bar.bounds.LastSector, start, end, t);
    if (found.DateError) return {SecondFound::NoDate};
    return StreamSecond(tool, facts, drive, buffers, bar, t).run(found.PositionNumber);
}
