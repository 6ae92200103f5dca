// The handle registry on its own: failed creations, threads asking for
// handles at once, and decoders released while a caller still uses them.
#include "decoders/tessel/DecoderRegistry.h"

#include <gtest/gtest.h>

#include <new>
#include <set>
#include <thread>
#include <vector>

#include "tests/tessel/TesselTestSupport.h"

using namespace tesseltest;

// Tests DecoderRegistry alone. A factory given to the constructor makes each decoder; add returns
// a new handle, find returns a shared pointer or null, and remove releases a handle. Checked here:
// a throwing factory still uses up a handle, handles stay unique and run from 1 when threads add
// at once, and a decoder found before removal keeps decoding for its holder.
TEST(DecoderRegistry, FailedCreationGivesAHandleForNoDecoderAndKeepsTheCount) {
    int made = 0;
    DecoderRegistry registry([&made]() -> std::unique_ptr<CXvidDecoder> {
        // The second creation throws, so handle 2 has no decoder and only one decoder is live.
        if (++made == 2) throw std::bad_alloc();
        return DecoderRegistry::makeXvidDecoder();
    });
    EXPECT_EQ(registry.add(), 1);
    EXPECT_EQ(registry.add(), 2);  // allocation failed
    EXPECT_EQ(registry.liveCount(), 1);
    EXPECT_EQ(registry.find(2), nullptr);
    EXPECT_EQ(registry.remove(2), 1);
    EXPECT_EQ(registry.add(), 3);
    EXPECT_EQ(registry.remove(1), 1);
    EXPECT_EQ(registry.remove(3), 0);
    EXPECT_EQ(registry.remove(3), 0);
}

TEST(DecoderRegistry, HandlesStayUniqueWhenThreadsAskAtOnce) {
    DecoderRegistry registry;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 40;
    std::vector<std::vector<int>> handles(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) handles[t].push_back(registry.add());
        });
    for (auto& thread : threads) thread.join();

    std::set<int> all;
    for (const auto& list : handles) all.insert(list.begin(), list.end());
    // 8 threads of 40 adds give 320 handles, which must all differ and run from 1 to 320.
    EXPECT_EQ(all.size(), size_t(kThreads * kPerThread));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), kThreads * kPerThread);
    EXPECT_EQ(registry.liveCount(), kThreads * kPerThread);

    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int handle : handles[t]) registry.remove(handle);
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(registry.liveCount(), 0);
}

TEST(DecoderRegistry, DecoderReleasedDuringUseStaysValidForItsUser) {
    DecoderRegistry registry;
    const int handle = registry.add();
    std::shared_ptr<CXvidDecoder> inUse = registry.find(handle);
    ASSERT_NE(inUse, nullptr);
    // Removal returns 0 and hides the handle from find, yet inUse still holds the decoder. It can
    // therefore decode the PAL group's sequence header and first frame.
    EXPECT_EQ(registry.remove(handle), 0);
    EXPECT_EQ(registry.find(handle), nullptr);

    const auto& group = palGroup();
    std::vector<uint8_t> picture(kPictureBytes);
    EXPECT_GT(inUse->Decode(group.sequenceHeader.data(), picture.data(), uint32_t(group.sequenceHeader.size())), 0);
    EXPECT_GT(inUse->Decode(group.frames[0].data(), picture.data(), uint32_t(group.frames[0].size())), 0);
}
