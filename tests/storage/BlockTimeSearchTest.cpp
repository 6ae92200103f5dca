// The search for a second among a recording's blocks, over blocks given as
// tables of picture times (whole seconds) in which a block or a picture can
// be lost: the first picture of each second held is found; a second whose
// pictures could lie where nothing can be read is lost; one between two
// pictures read next to each other is not held; and the reads stay bounded
// however much is lost.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "storage/BlockTimeSearch.h"
#include "storage/RecordingReach.h"

namespace {

constexpr int kLost = -1;  // a picture that cannot be read
constexpr int kNoDate = -2;

// A block: its pictures' seconds; none for a block without a header.
using FakeBlock = std::optional<std::vector<int>>;

class FakeBlocks final : public RecordingBlocks {
public:
    FakeBlocks(std::vector<FakeBlock> blocks, bool claimGoesOn) : blocks_(std::move(blocks)), claim_(claimGoesOn) {}

    uint32_t blockCount() const override { return uint32_t(blocks_.size()); }
    bool claimGoesOn() const override { return claim_; }
    uint32_t readBlock(uint32_t block) override {
        ++reads;
        current_ = block;
        return blocks_[block] ? uint32_t(blocks_[block]->size()) : 0;
    }
    Picture readPicture(uint32_t picture) override {
        ++reads;
        const int second = blocks_[current_]->at(picture);
        if (second == kNoDate) return {.read = Read::NoDate};
        if (second == kLost) return {};
        return {.read = Read::Done, .time = TDateTime(second)};
    }
    // Block b's picture i shows at b x 1000 + i.
    uint32_t position(uint32_t block, uint32_t picture) const override { return block * 1000 + picture; }

    int reads = 0;

private:
    std::vector<FakeBlock> blocks_;
    bool claim_;
    uint32_t current_ = 0;
};

struct Seek {
    int second;
    SecondFound found;
    uint32_t position = 0;  // with Picture
};

struct Case {
    const char* name;
    std::vector<FakeBlock> blocks;
    bool claimGoesOn = false;
    std::vector<Seek> seeks;
};

const FakeBlock kLostBlock = std::nullopt;
constexpr SecondFound kShown = SecondFound::Picture;
constexpr SecondFound kPicturesLost = SecondFound::PicturesLost;
constexpr SecondFound kNotHeld = SecondFound::NotHeld;

TEST(BlockTimeSearch, FindsWhatCanBeReadAndTellsLostFromNeverHeld) {
    const Case cases[] = {
        {.name = "sound blocks",
         .blocks = {{{0, 1, 2}}, {{3, 4, 5}}, {{6, 7, 8}}},
         .seeks = {{0, kShown, 0}, {4, kShown, 1001}, {8, kShown, 2002}, {-1, kNotHeld}, {9, kNotHeld}}},
        {.name = "a second across two blocks: its first picture",
         .blocks = {{{0, 1, 1}}, {{1, 2, 3}}},
         .seeks = {{1, kShown, 1}, {2, kShown, 1001}}},
        {.name = "a second across two blocks, the first's pictures of it lost",
         .blocks = {{{0, kLost, kLost}}, {{1, 2, 3}}},
         .seeks = {{1, kShown, 1000}, {0, kShown, 0}}},
        {.name = "a block without a header between two",
         .blocks = {{{0, 1, 2}}, kLostBlock, {{6, 7, 8}}},
         .seeks = {{2, kShown, 2}, {4, kPicturesLost}, {6, kShown, 2000}}},
        {.name = "the first and the last block without a header",
         .blocks = {kLostBlock, {{3, 4, 5}}, kLostBlock},
         .seeks = {{0, kPicturesLost}, {3, kShown, 1000}, {5, kShown, 1002}, {7, kPicturesLost}}},
        {.name = "a pause between two blocks", .blocks = {{{0, 1, 2}}, {{6, 7, 8}}}, .seeks = {{4, kNotHeld}}},
        {.name = "a pause beside pictures lost",
         .blocks = {{{0, 1, kLost}}, {{6, 7, 8}}, {{kLost, 12, 13}}},
         .seeks = {{4, kPicturesLost}, {10, kPicturesLost}, {1, kShown, 1}, {12, kShown, 2001}}},
        {.name = "pictures lost inside a block",
         .blocks = {{{0, kLost, kLost, 3, 5}}},
         .seeks = {{1, kPicturesLost}, {3, kShown, 3}, {4, kNotHeld}}},
        {.name = "a block none of whose pictures can be read",
         .blocks = {{{0, 1, 2}}, {{kLost, kLost, kLost}}, {{6, 7, 8}}},
         .seeks = {{4, kPicturesLost}, {7, kShown, 2001}}},
        {.name = "the last pictures lost",
         .blocks = {{{0, 1, 2}}, {{3, 4, kLost}}},
         .seeks = {{5, kPicturesLost}, {9, kPicturesLost}, {4, kShown, 1001}}},
        {.name = "a claim past the blocks the recording holds",
         .blocks = {{{0, 1, 2}}, {{3, 4, 5}}},
         .claimGoesOn = true,
         .seeks = {{5, kShown, 1002}, {6, kPicturesLost}}},
        {.name = "a picture time that is no date",
         .blocks = {{{0, 1, 2}}, {{3, kNoDate, 5}}},
         .seeks = {{4, SecondFound::NoDate}}},
    };
    for (const Case& c : cases) {
        for (const Seek& seek : c.seeks) {
            FakeBlocks blocks(c.blocks, c.claimGoesOn);
            const SecondSearchResult r = searchSecond(blocks, seek.second);
            const std::string what = std::string(c.name) + ", second " + std::to_string(seek.second);
            EXPECT_EQ(r.found, seek.found) << what;
            if (seek.found == kShown) {
                EXPECT_EQ(r.Position, seek.position) << what;
            }
        }
    }
}

// A long recording whose middle blocks cannot be read: a probe that lands
// among them goes on to the nearest block that can on either side, so every
// second of the blocks read is found with a few dozen reads; a stretch longer
// than a recording survives on both sides of a probe ends the search as
// lost, after a bounded number of reads.
TEST(BlockTimeSearch, LostBlocksAreSteppedOverToTheNearestThatCanBeRead) {
    const auto recording = [](int blocks, int lostFrom, int lostTo) {
        std::vector<FakeBlock> made;
        for (int b = 0; b < blocks; ++b) {
            made.push_back(b >= lostFrom && b < lostTo ? kLostBlock : FakeBlock(std::vector<int>{2 * b, 2 * b + 1}));
        }
        return made;
    };
    {
        FakeBlocks blocks(recording(1000, 480, 540), false);
        for (const int b : {0, 479, 540, 999}) {
            blocks.reads = 0;
            const SecondSearchResult r = searchSecond(blocks, 2 * b + 1);
            EXPECT_EQ(r.found, kShown) << "block " << b;
            EXPECT_EQ(r.Position, uint32_t(b) * 1000 + 1) << "block " << b;
            EXPECT_LT(blocks.reads, 200) << "block " << b;
        }
        EXPECT_EQ(searchSecond(blocks, 2 * 500).found, kPicturesLost);
    }
    FakeBlocks blocks(recording(1000, 300, 700), false);
    EXPECT_EQ(searchSecond(blocks, 2 * 900).found, kPicturesLost);
    EXPECT_LE(blocks.reads, int(2 * kLongestLostBlockRun + 2));
}

}  // namespace
