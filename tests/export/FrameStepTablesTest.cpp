// The frames one recorded picture stands for, by its group, rate table and
// rate index, and the stream each group plays at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "export/stages/FrameStepTables.h"
#include "shell/playback/FrameIntervals.h"

namespace {

// One expectation for frameStep: the size code, whether the group's frame rows or field rows are
// looked up, the rate table and index, and the step expected; the name labels the generated test.
struct StepCase {
    const char* name;
    int sizeCode;
    bool frameRows;
    int rateTable;
    int rateIndex;
    int step;
    // Lets gtest print a failing case by its name.
    friend void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }
};

// A step of 0 marks a size code with no row of the kind asked for, as code 4 with frame rows or
// code 9 with field rows; the out-of-range index and table cases expect the step that index 0 or
// table 0 gives.
const StepCase kStepCases[] = {
    {.name = "ntsc_fields_table_1_index_2",
     .sizeCode = 4,
     .frameRows = false,
     .rateTable = 1,
     .rateIndex = 2,
     .step = 4},
    {.name = "pal_fields_table_0_index_10",
     .sizeCode = 5,
     .frameRows = false,
     .rateTable = 0,
     .rateIndex = 10,
     .step = 401},
    {.name = "ntsc_frames_ignore_the_rate_table",
     .sizeCode = 9,
     .frameRows = true,
     .rateTable = 1,
     .rateIndex = 2,
     .step = 3},
    {.name = "pal_frames_table_0_index_6",
     .sizeCode = 10,
     .frameRows = true,
     .rateTable = 0,
     .rateIndex = 6,
     .step = 33},
    {.name = "a_rate_index_past_10_counts_as_0",
     .sizeCode = 6,
     .frameRows = false,
     .rateTable = 1,
     .rateIndex = 11,
     .step = 1},
    {.name = "a_negative_rate_index_counts_as_0",
     .sizeCode = 7,
     .frameRows = true,
     .rateTable = 0,
     .rateIndex = -1,
     .step = 1},
    {.name = "a_rate_table_other_than_1_counts_as_0",
     .sizeCode = 3,
     .frameRows = false,
     .rateTable = 5,
     .rateIndex = 1,
     .step = 2},
    {.name = "a_field_code_has_no_frame_row",
     .sizeCode = 4,
     .frameRows = true,
     .rateTable = 0,
     .rateIndex = 0,
     .step = 0},
    {.name = "a_frame_code_has_no_field_row",
     .sizeCode = 9,
     .frameRows = false,
     .rateTable = 0,
     .rateIndex = 0,
     .step = 0},
    {.name = "code_19_has_no_row", .sizeCode = 19, .frameRows = true, .rateTable = 0, .rateIndex = 0, .step = 0},
};

// Empty fixture whose only purpose is to carry StepCase as the parameter.
class FrameSteps : public testing::TestWithParam<StepCase> {};

TEST_P(FrameSteps, ComeFromTheGroupsRow) {
    const StepCase& c = GetParam();
    EXPECT_EQ(exporting::frameStep(c.sizeCode, c.frameRows, c.rateTable, c.rateIndex), c.step);
}

// Each case's name becomes its test's suffix, so names must stay unique and be valid identifiers.
INSTANTIATE_TEST_SUITE_P(FrameStepTables, FrameSteps, testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every step, at its group's stream rate, lasts the player's interval for
// such a picture to the nearest frame, so an export plays as long as the
// recording does.
TEST(FrameStepTables, EveryStepLastsThePlayersIntervalToTheNearestFrame) {
    // VideoStandard values for frameInterval: 1 for NTSC rows, 2 for PAL rows.
    constexpr int kNtsc = 1;
    constexpr int kPal = 2;
    // Walks every row, both rate tables and every rate index, so a table entry added or changed is
    // checked against the player.
    for (const exporting::FrameStepRow& row : exporting::FrameStepTables) {
        for (int32_t table = 0; table <= 1; ++table) {
            for (int32_t index = 0; index < shell::kPictureRateCount; ++index) {
                const shell::PictureRate rate{.VideoStandard = row.ntsc ? kNtsc : kPal,
                                              .PictureModeFlag = row.frames ? 1 : 0,
                                              .PictureRateTable = table,
                                              .PictureRateIndex = index};
                // An empty result would leave a step with no interval to match, so the assert
                // stops the test there.
                const std::optional<int> interval = shell::frameInterval(rate, 1);
                ASSERT_TRUE(interval);
                // For example, a step of 4 at a stream rate of 60 against an interval of 67 ms
                // gives |4000 - 4020| = 20, inside the 500 bound.
                const int step = row.steps[size_t(table)][size_t(index)];
                // |step - interval x rate / 1000| is at most half a frame.
                EXPECT_LE(std::abs(step * 1000 - *interval * row.streamRate), 500)
                    << "size codes " << row.sizeCodes[0] << "/" << row.sizeCodes[1] << ", table " << table << ", index "
                    << index << ": " << step << " frames at " << row.streamRate << " for " << *interval << " ms";
            }
        }
    }
}

TEST(FrameStepTables, EachGroupsStreamHasItsRateAndSize) {
    struct ShapeCase {
        int sizeCode;
        bool frameRows;
        bool size720;
        int width, height, rate;
    };
    // Covers both standards, field and frame groups, and both sizes: size720 gives width 720,
    // otherwise 352.
    const ShapeCase cases[] = {
        {.sizeCode = 3, .frameRows = false, .size720 = true, .width = 720, .height = 480, .rate = 60},
        {.sizeCode = 6, .frameRows = false, .size720 = false, .width = 352, .height = 288, .rate = 50},
        {.sizeCode = 7, .frameRows = true, .size720 = false, .width = 352, .height = 240, .rate = 30},
        {.sizeCode = 10, .frameRows = true, .size720 = true, .width = 720, .height = 576, .rate = 25},
    };
    for (const auto& c : cases) {
        const auto shape = exporting::aviStreamShape(c.sizeCode, c.frameRows, c.size720);
        // The shape is optional; the size code streamed after each check names the failing case.
        ASSERT_TRUE(shape) << c.sizeCode;
        EXPECT_EQ(shape->width, c.width) << c.sizeCode;
        EXPECT_EQ(shape->height, c.height) << c.sizeCode;
        EXPECT_EQ(shape->rate, c.rate) << c.sizeCode;
    }
    // Code 9 with field rows has no shape, just as it has no field row in kStepCases.
    EXPECT_FALSE(exporting::aviStreamShape(9, false, true));
}

}  // namespace
