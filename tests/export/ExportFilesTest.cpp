// The file system services of an export: renames that never replace, and
// the low-space stop over its probe.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "export/avi/FreeSpaceCheck.h"
#include "platform/FileRename.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/storage/ScratchDir.h"

using namespace exporting;

namespace {

// Reads the file's bytes and turns them into a string, so the rename test can compare contents
// with literal text.
std::string readText(const std::string& path) {
    const std::vector<uint8_t> bytes = exporttest::readWholeFile(path);
    return {bytes.begin(), bytes.end()};
}

TEST(ExportFiles, ARenameNeverReplacesAFile) {
    ScratchDir dir;
    std::ofstream(dir.file("a")) << "first";
    std::ofstream(dir.file("b")) << "second";
    // The target "b" already exists, so the rename must fail and leave both files holding what
    // they held.
    EXPECT_FALSE(platform::renameNoReplace(dir.file("a"), dir.file("b")));
    EXPECT_EQ(readText(dir.file("a")), "first");
    EXPECT_EQ(readText(dir.file("b")), "second");
    // With "c" absent, the rename succeeds and "c" now holds the text of "a".
    EXPECT_TRUE(platform::renameNoReplace(dir.file("a"), dir.file("c")));
    EXPECT_EQ(readText(dir.file("c")), "first");
}

// The threshold is 25600 * 4096 = 104857600 free bytes: one byte fewer counts as exhausted,
// exactly that many does not, and a probe that returns no value does not stop the export.
TEST(ExportFiles, SpaceRunsOutBelow25600UnitsOf4096Bytes) {
    struct Case {
        const char* name;
        std::optional<uint64_t> freeBytes;
        bool exhausted;
    } cases[] = {
        {.name = "one unit short", .freeBytes = 25600 * 4096 - 1, .exhausted = true},
        {.name = "exactly enough", .freeBytes = 25600 * 4096, .exhausted = false},
        {.name = "empty disk", .freeBytes = 0, .exhausted = true},
        {.name = "a disk that cannot be asked", .freeBytes = std::nullopt, .exhausted = false},
    };
    for (const Case& c : cases) {
        std::string askedFor;
        // The probe records the folder it was asked about, so each case also checks that
        // spaceExhausted passes "/exports" on unchanged.
        const FreeSpaceProbe probe = [&](const std::string& folder) {
            askedFor = folder;
            return c.freeBytes;
        };
        EXPECT_EQ(spaceExhausted(probe, "/exports"), c.exhausted) << c.name;
        EXPECT_EQ(askedFor, "/exports");
    }
    ScratchDir dir;
    // The system probe answers for an existing folder and gives no value for a path that does not
    // exist.
    EXPECT_TRUE(systemFreeSpace()(dir.path()).has_value());
    EXPECT_FALSE(systemFreeSpace()(dir.file("missing")).has_value());
}

}  // namespace
