// An export through the part writer: one file while it stays under the cap,
// valid parts "_0", "_1", ... once it passes it, and the question before an
// existing part file is replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/avi/AviPartWriter.h"
#include "tests/export/ExportJudges.h"
#include "tests/storage/ScratchDir.h"

using namespace exporting;
using namespace exporttest;
namespace fs = std::filesystem;

namespace {

// Small frames keep each part short, so the 64 KiB cap is passed several times within forty
// frames.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
// Each frame's sound is 801 bytes of one value, 3 x frame + 1, so frame 2's is all 7; joined
// across parts, it shows any byte lost, doubled or out of order. Forty frames reach 118 at most,
// so the uint8_t never wraps.
constexpr size_t kSoundPerFrame = 801;

// Video of 160 x 120 at 25 frames a second and mono 8000 Hz mu-law sound; only the part cap
// differs between tests.
AviExportSettings settingsWithCap(uint64_t capBytes) {
    AviExportSettings s;
    s.video = {.width = kWidth, .height = kHeight, .rate = 25};
    s.audio = muLawWaveFormat(1, 8000);
    s.partCapBytes = capBytes;
    return s;
}

std::vector<uint8_t> soundOf(int frame) { return std::vector<uint8_t>(kSoundPerFrame, uint8_t(frame * 3 + 1)); }

// Writes frames at positions 0, 2, 4, ... each followed by its sound.
AviWriteResult writeExport(AviPartWriter& writer, int frames) {
    for (int i = 0; i < frames; ++i) {
        AviWriteResult r = writer.writeFrame(2 * i, moving(kWidth, kHeight, uint32_t(i)).view());
        if (r == AviWriteResult::written) r = writer.writeAudio(soundOf(i));
        if (r != AviWriteResult::written) return r;
    }
    return AviWriteResult::written;
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string readText(const std::string& path) {
    const std::vector<uint8_t> bytes = readWholeFile(path);
    return {bytes.begin(), bytes.end()};
}

TEST(AviParts, ACappedExportLeavesValidNumberedPartsThatHoldEverything) {
    ScratchDir dir;
    const std::string base = dir.file("clip");
    constexpr uint64_t kCap = 64 * 1024;
    constexpr int kFrames = 40;
    std::vector<std::string> asked;
    {
        // The callback records each path it is asked about and allows the replacement; in a fresh
        // directory it must never be called.
        AviPartWriter writer(base, settingsWithCap(kCap), [&](const std::string& p) {
            asked.push_back(p);
            return true;
        });
        ASSERT_TRUE(writer.open());
        ASSERT_EQ(writeExport(writer, kFrames), AviWriteResult::written);
        EXPECT_GE(writer.partNumber(), 2);
    }
    EXPECT_TRUE(asked.empty());
    // Once split, the export exists only as numbered parts, not under the plain name.
    EXPECT_FALSE(fs::exists(base + ".avi"));

    const std::vector<std::string> parts = aviParts(base);
    int frames = 0;
    std::vector<uint8_t> sound;
    for (const std::string& path : parts) {
        SCOPED_TRACE(path);
        EXPECT_LE(fs::file_size(path), kCap);
        EXPECT_TRUE(decodesCleanly(path));
        EXPECT_EQ(probeStreams(path).size(), 2u);

        std::vector<ProbedPacket> video = probePackets(path, "v");
        // Zero-size video packets are dropped before counting, so only real frames add up to
        // forty.
        std::erase_if(video, [](const ProbedPacket& p) { return p.size == 0; });
        ASSERT_FALSE(video.empty());
        // Every part restarts at timestamp 0 with a key frame and keeps the step of 2 that
        // writeExport uses.
        EXPECT_EQ(video.front().pts, 0);
        EXPECT_TRUE(video.front().key);
        for (size_t i = 1; i < video.size(); ++i) EXPECT_EQ(video[i].pts - video[i - 1].pts, 2);
        frames += int(video.size());

        const std::vector<ProbedPacket> audio = probePackets(path, "a");
        if (!audio.empty()) {
            EXPECT_EQ(audio.front().pts, 0);
        }
        const std::vector<uint8_t> partSound = aviSound(path);
        sound.insert(sound.end(), partSound.begin(), partSound.end());
    }
    EXPECT_GE(parts.size(), 3u);
    EXPECT_EQ(frames, kFrames);
    std::vector<uint8_t> expected;
    for (int i = 0; i < kFrames; ++i) {
        const std::vector<uint8_t> s = soundOf(i);
        expected.insert(expected.end(), s.begin(), s.end());
    }
    EXPECT_EQ(sound, expected);
}

TEST(AviParts, AnExportUnderTheCapKeepsItsName) {
    ScratchDir dir;
    const std::string base = dir.file("clip");
    {
        // With the default cap and a null callback, ten small frames stay under the cap, and a
        // partNumber of -1 shows that no split took place.
        AviPartWriter writer(base, settingsWithCap(kAviPartCapBytes), nullptr);
        ASSERT_TRUE(writer.open());
        ASSERT_EQ(writeExport(writer, 10), AviWriteResult::written);
        EXPECT_EQ(writer.partNumber(), -1);
    }
    EXPECT_TRUE(fs::exists(base + ".avi"));
    EXPECT_FALSE(fs::exists(base + "_0.avi"));
}

struct ExistingPartCase {
    const char* name;
    const char* existing;  // suffix of the part file that is there before
    bool answer;
    // Lets gtest print a case by its name.
    friend void PrintTo(const ExistingPartCase& c, std::ostream* out) { *out << c.name; }
};

class AviExistingPart : public ::testing::TestWithParam<ExistingPartCase> {};

TEST_P(AviExistingPart, IsAskedAboutAndKeptOrReplaced) {
    ScratchDir dir;
    const ExistingPartCase& c = GetParam();
    const std::string base = dir.file("clip");
    // A plain text file already sits at the part's path before the export begins.
    const std::string existing = base + c.existing + ".avi";
    writeText(existing, "an older export");
    std::vector<std::string> asked;
    AviWriteResult result;
    {
        AviPartWriter writer(base, settingsWithCap(64 * 1024), [&](const std::string& p) {
            asked.push_back(p);
            return c.answer;
        });
        ASSERT_TRUE(writer.open());
        result = writeExport(writer, 40);
    }
    // The question comes exactly once, for that path and no other.
    EXPECT_EQ(asked, std::vector<std::string>{existing});
    if (c.answer) {
        EXPECT_EQ(result, AviWriteResult::written);
        EXPECT_EQ(probeStreams(existing).size(), 2u);
        return;
    }
    EXPECT_EQ(result, AviWriteResult::declined);
    EXPECT_EQ(readText(existing), "an older export");
    // What was written before the question stays a playable file.
    const std::string kept = std::string(c.existing) == "_0" ? base + ".avi" : base + "_0.avi";
    // -xerror makes ffmpeg exit nonzero on any decoding error, so an exit code of 0 means the kept
    // file plays through.
    EXPECT_EQ(runTool("ffmpeg -v error -xerror -i " + quoted(kept) + " -f null -").exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, AviExistingPart,
    ::testing::Values(ExistingPartCase{.name = "first_part_replaced", .existing = "_0", .answer = true},
                      ExistingPartCase{.name = "first_part_kept_ends_the_export", .existing = "_0", .answer = false},
                      ExistingPartCase{.name = "second_part_kept_ends_the_export", .existing = "_1", .answer = false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
