// Crafted groups on the real decode path (Tessel over xvid): entries whose
// headers announce a picture far larger than the group's cost no more than
// the clean group they were made from. The codec is called no more often and
// never with such an entry, and the heap of the whole process, xvid's own
// buffers included, stays within what a clean 720 x 576 group takes. The heap
// is counted through the sanitizer's allocation hooks, so the test is a
// program alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "display/Mpeg4Codec.h"
#include "tests/display/Mpeg4Rig.h"
#include "tools/heapmeter/MallocMeter.h"
#include "tools/mpeg4fixtures/LayerHeaderWriter.h"

namespace {

using display_test::kGroupSector;
using display_test::Mpeg4Rig;
using display_test::recordOf;
using mpeg4fixtures::EncodedGroup;

constexpr int kFrames = 8;

// Tessel, with every entry it is handed kept.
class KeepingCodec final : public display::Mpeg4Codec {
public:
    explicit KeepingCodec(std::shared_ptr<std::vector<std::vector<uint8_t>>> entries)
        : tessel_(display::makeTesselCodec()), entries_(std::move(entries)) {}

    int create() override { return tessel_->create(); }
    int decode(int handle, std::span<const uint8_t> entry, uint8_t* output, int height, int width) override {
        entries_->emplace_back(entry.begin(), entry.end());
        return tessel_->decode(handle, entry, output, height, width);
    }
    void release(int handle) override { tessel_->release(handle); }

private:
    std::unique_ptr<display::Mpeg4Codec> tessel_;
    std::shared_ptr<std::vector<std::vector<uint8_t>>> entries_;
};

struct Cost {
    std::vector<std::vector<uint8_t>> entries;  // what reached the codec
    size_t heapBytes = 0;                       // the most the decoding took at once
};

// Every frame of the group, one step at a time, as playback shows them.
Cost decodeEveryFrame(const EncodedGroup& group) {
    auto entries = std::make_shared<std::vector<std::vector<uint8_t>>>();
    Mpeg4Rig rig(std::make_unique<KeepingCodec>(entries));
    rig.place(kGroupSector, recordOf(group));
    const size_t before = mallocmeter::bytesInUse();
    mallocmeter::resetPeak();
    for (int frame = 1; frame <= kFrames; ++frame) {
        rig.context().setMpeg4WantedFrame(frame);
        rig.decode(kGroupSector);
    }
    const size_t heap = mallocmeter::peakBytes() - before;
    return {.entries = *entries, .heapBytes = heap};
}

const EncodedGroup& cleanGroup() {
    static const EncodedGroup group = mpeg4fixtures::encodeMovingPictures({.frameCount = kFrames, .quantizer = 8});
    return group;
}

std::vector<uint8_t> hugeHeaderBefore(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> crafted = mpeg4fixtures::layerHeader({.width = 8191, .height = 8191});
    crafted.insert(crafted.end(), bytes.begin(), bytes.end());
    return crafted;
}

struct CraftCase {
    const char* name;
    std::function<void(EncodedGroup&)> craft;
};

TEST(Mpeg4CraftedGroup, CostsNoMoreThanTheCleanGroupOnTheRealDecodePath) {
    if (!mallocmeter::available()) GTEST_SKIP() << "the heap is counted only under AddressSanitizer";
    const Cost clean = decodeEveryFrame(cleanGroup());
    ASSERT_EQ(clean.entries.size(), size_t(kFrames) + 1);
    const CraftCase cases[] = {
        {"one frame announces 8191 x 8191", [](EncodedGroup& g) { g.frames[3] = hugeHeaderBefore(g.frames[3]); }},
        {"the sequence header announces 8191 x 8191",
         [](EncodedGroup& g) { g.sequenceHeader = hugeHeaderBefore(g.sequenceHeader); }},
        {"every frame announces 8191 x 8191",
         [](EncodedGroup& g) {
             for (auto& frame : g.frames) frame = hugeHeaderBefore(frame);
         }},
    };
    for (const CraftCase& c : cases) {
        SCOPED_TRACE(c.name);
        EncodedGroup group = cleanGroup();
        c.craft(group);
        const Cost crafted = decodeEveryFrame(group);
        EXPECT_LE(crafted.entries.size(), clean.entries.size());
        const auto reachedXvid = std::count_if(crafted.entries.begin(), crafted.entries.end(), [&](const auto& entry) {
            return std::find(clean.entries.begin(), clean.entries.end(), entry) == clean.entries.end();
        });
        EXPECT_EQ(reachedXvid, 0) << "crafted entries reached xvid";
        EXPECT_LE(crafted.heapBytes, clean.heapBytes + clean.heapBytes / 10)
            << crafted.heapBytes << " bytes against " << clean.heapBytes;
    }
}

}  // namespace
