// The second's block is found by halving the blocks by the time of their
// last picture that can be read, its picture by halving the block's pictures
// by their times, each time for the first that reaches the second. A probe
// that lands on a block or picture that cannot be read takes the nearest one
// on either side that can; what could not be read between the last picture
// before the second and the first one that reaches it decides whether the
// second is lost or was never recorded. Every read counts against one
// bound, so however the recording is damaged the search ends.
#include "storage/BlockTimeSearch.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "storage/RecordingReach.h"

namespace {

// Blocks that cannot be read, passed on one side of a probe before that
// side is given up: as many as end a recording.
constexpr uint32_t kLostBlocksBeside = kLongestLostBlockRun;
// Block and picture reads of one search: the halving takes a few dozen, the
// pictures of a damaged block a few hundred.
constexpr int kMaxReads = 8192;

using Blocks = RecordingBlocks;

// The places at a distance from mid, the one below first; mid itself once.
std::vector<int64_t> besideAt(int64_t mid, int64_t distance) {
    if (distance == 0) return {mid};
    return {mid - distance, mid + distance};
}

struct KnownPicture {
    int64_t index = 0;
    TDateTime time = 0;
};

// A block with a picture that can be read.
struct KnownBlock {
    uint32_t index = 0;
    uint32_t pictures = 0;
    KnownPicture last;  // its last picture that can be read

    // Pictures after the last one read could not be read.
    bool endsLost() const { return last.index + 1 < int64_t(pictures); }
};

// What a block's pictures say of the second.
struct InBlock {
    std::optional<uint32_t> position;  // of its first picture of the second
    bool lost = false;                 // pictures that cannot be read lie where the second's would
    bool noneBefore = false;           // none of its pictures that can be read lies before the second
};

class SecondSearch {
public:
    SecondSearch(Blocks& blocks, TDateTime t) : blocks_(blocks), t_(t) {}

    SecondSearchResult run() {
        const int64_t count = blocks_.blockCount();
        // `above`: the first block whose last picture reaches the second;
        // `below`: the last one known to end before it.
        std::optional<KnownBlock> below;
        std::optional<KnownBlock> above;
        for (int64_t lo = 0, hi = count - 1; lo <= hi;) {
            const std::optional<KnownBlock> probe = nearestBlock(lo + (hi - lo) / 2, lo, hi);
            if (noDate_) return {SecondFound::NoDate};
            if (!probe) break;
            if (probe->last.time < t_) {
                below = probe;
                lo = int64_t(probe->index) + 1;
            } else {
                above = probe;
                hi = int64_t(probe->index) - 1;
            }
        }
        // Every block between the two could not be read, nor the pictures
        // after the last one read of the block before.
        const int64_t afterBelow = below ? int64_t(below->index) + 1 : 0;
        const bool lostAfterBelow = below && below->endsLost();
        if (!above) return answer(count > afterBelow || lostAfterBelow || blocks_.claimGoesOn());
        const InBlock in = searchPictures(*above);
        if (noDate_) return {SecondFound::NoDate};
        if (in.position) return {SecondFound::Picture, *in.position};
        return answer(in.lost || (in.noneBefore && (int64_t(above->index) > afterBelow || lostAfterBelow)));
    }

private:
    static SecondSearchResult answer(bool lost) { return {lost ? SecondFound::PicturesLost : SecondFound::NotHeld}; }

    bool spent() const { return reads_ >= kMaxReads; }

    bool enter(int64_t index, uint32_t& pictures) {
        if (spent()) return false;
        ++reads_;
        pictures = blocks_.readBlock(uint32_t(index));
        entered_ = uint32_t(index);
        lastRead_ = -1;
        return pictures != 0;
    }

    // The block with its last picture that can be read; none when it holds
    // no header or none of its pictures can be read.
    std::optional<KnownBlock> readBlock(int64_t index) {
        uint32_t pictures = 0;
        if (!enter(index, pictures)) return std::nullopt;
        for (int64_t picture = int64_t(pictures) - 1; picture >= 0; --picture) {
            if (const std::optional<KnownPicture> last = readPicture(picture)) {
                return KnownBlock{uint32_t(index), pictures, *last};
            }
            if (noDate_ || spent()) break;
        }
        return std::nullopt;
    }

    // The readable block nearest `mid` inside [lo, hi], below it first at
    // equal distance; none when each side ends or runs into too many blocks
    // that cannot be read.
    std::optional<KnownBlock> nearestBlock(int64_t mid, int64_t lo, int64_t hi) {
        uint32_t lostBelow = 0;
        uint32_t lostAbove = 0;
        for (int64_t distance = 0;; ++distance) {
            bool tried = false;
            for (const int64_t index : besideAt(mid, distance)) {
                uint32_t& lostOnItsSide = index < mid ? lostBelow : lostAbove;
                if (index < lo || index > hi || lostOnItsSide >= kLostBlocksBeside) continue;
                tried = true;
                if (const std::optional<KnownBlock> block = readBlock(index)) return block;
                if (noDate_ || spent()) return std::nullopt;
                ++lostOnItsSide;
            }
            if (!tried) return std::nullopt;
        }
    }

    std::optional<KnownPicture> readPicture(int64_t index) {
        if (spent()) return std::nullopt;
        ++reads_;
        lastRead_ = index;
        const Blocks::Picture picture = blocks_.readPicture(uint32_t(index));
        if (picture.read == Blocks::Read::NoDate) noDate_ = true;
        if (picture.read != Blocks::Read::Done) return std::nullopt;
        return KnownPicture{index, picture.time};
    }

    // The readable picture nearest `mid` inside [lo, hi], below it first at equal distance.
    std::optional<KnownPicture> nearestPicture(int64_t mid, int64_t lo, int64_t hi) {
        for (int64_t distance = 0; mid - distance >= lo || mid + distance <= hi; ++distance) {
            for (const int64_t index : besideAt(mid, distance)) {
                if (index < lo || index > hi) continue;
                if (const std::optional<KnownPicture> picture = readPicture(index)) return picture;
                if (noDate_ || spent()) return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // The block's first readable picture whose time reaches the second: found
    // when it is of the second. Its last readable picture reaches it.
    InBlock searchPictures(const KnownBlock& block) {
        uint32_t pictures = 0;
        if (entered_ != block.index && !enter(block.index, pictures)) return {.position = {}, .lost = true};
        int64_t before = -1;
        KnownPicture reaching = block.last;
        while (reaching.index - before > 1) {
            const std::optional<KnownPicture> probe =
                nearestPicture(before + (reaching.index - before) / 2, before + 1, reaching.index - 1);
            if (!probe) break;
            if (probe->time < t_) {
                before = probe->index;
            } else {
                reaching = *probe;
            }
        }
        if (reaching.time == t_) {
            // The picture found is the one read last: the group a decoder
            // holds, where the pictures are MPEG-4 groups.
            if (lastRead_ != reaching.index && !readPicture(reaching.index)) return {.position = {}, .lost = true};
            return {.position = blocks_.position(block.index, uint32_t(reaching.index)), .lost = false};
        }
        return {.position = std::nullopt, .lost = reaching.index - before > 1, .noneBefore = before == -1};
    }

    Blocks& blocks_;
    TDateTime t_;
    uint32_t entered_ = UINT32_MAX;
    int64_t lastRead_ = -1;  // the picture of the entered block read last
    int reads_ = 0;
    bool noDate_ = false;
};

}  // namespace

SecondSearchResult searchSecond(RecordingBlocks& blocks, TDateTime t) { return SecondSearch(blocks, t).run(); }

uint32_t firstPositionOfItem(uint32_t block, uint32_t item, uint32_t items, uint32_t positionsPerBlock) {
    const uint64_t inBlock = items == 0 ? 0 : (uint64_t(item) * positionsPerBlock + items - 1) / items;
    return uint32_t(std::min<uint64_t>(inBlock + uint64_t(block) * positionsPerBlock, UINT32_MAX));
}
