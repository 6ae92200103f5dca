// The size code of a picture: a table of rules over width, height, the disk
// family's rules and the recording format, walked in order; the first rule that
// matches gives the code. The views choose their layout by it and the
// selection its video standard. Code 16 is never given.
#include <array>

#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"

namespace {

enum class When {
    Wide,          // wide disk, or NVR file
    WideOr5802,
    Is5802,
    Format3,       // RecordFormat 3: four pictures in one record
    FrameHeights,  // (PictureModeFlag 1 or RecordFormat 1) and RecordFormat not 3
    FieldHeights,  // PictureModeFlag 0 or RecordFormat 0
    Always,
};

struct SizeRule {
    uint16_t width;
    uint16_t height;
    uint16_t otherHeight;  // a second height the rule accepts, 0 for none
    When when;
    int code;
};

constexpr std::array<SizeRule, 24> kSizeRules = {{
    {360, 224, 0, When::Wide, 11},
    {360, 240, 0, When::Wide, 3},
    {720, 224, 0, When::WideOr5802, 12},
    {720, 240, 0, When::WideOr5802, 4},
    {720, 448, 0, When::Wide, 13},
    {720, 480, 0, When::Wide, 9},
    {360, 272, 0, When::Wide, 14},
    {720, 272, 0, When::WideOr5802, 15},
    {360, 288, 0, When::Wide, 5},
    {720, 288, 0, When::WideOr5802, 6},
    {720, 576, 0, When::Wide, 10},
    {704, 240, 224, When::Is5802, 18},
    {704, 288, 272, When::Is5802, 17},
    {720, 480, 0, When::Format3, 9},
    {720, 576, 0, When::Format3, 10},
    {352, 480, 0, When::FrameHeights, 7},
    {720, 480, 0, When::FrameHeights, 9},
    {352, 576, 0, When::FrameHeights, 8},
    {720, 576, 0, When::FrameHeights, 10},
    {352, 240, 0, When::FieldHeights, 3},
    {720, 240, 0, When::FieldHeights, 4},
    {352, 288, 0, When::FieldHeights, 5},
    {720, 288, 0, When::FieldHeights, 6},
    {640, 480, 0, When::Always, 19},
}};

bool holds(When when, const storage::PictureSizeRules& rules, int32_t pictureMode, int32_t recordFormat) {
    switch (when) {
        case When::Wide: return rules.wideSizes;
        case When::WideOr5802: return rules.wideSizes || rules.streamSizes;
        case When::Is5802: return rules.streamSizes;
        case When::Format3: return recordFormat == records::kFourPictureRecordFormat;
        case When::FrameHeights:
            return (pictureMode == 1 || recordFormat == records::kQuadRecordFormat) &&
                   recordFormat != records::kFourPictureRecordFormat;
        case When::FieldHeights: return pictureMode == 0 || recordFormat == records::kFieldRecordFormat;
        case When::Always: return true;
    }
    return false;
}

}  // namespace

int TNoxTool::PictureSizeCode(uint32_t width, uint32_t height, const storage::PictureSizeRules& rules,
                              const TRecordingFacts& facts) {
    for (const SizeRule& rule : kSizeRules) {
        const bool size = width == rule.width && (height == rule.height || (rule.otherHeight && height == rule.otherHeight));
        if (size && holds(rule.when, rules, facts.PictureModeFlag, facts.RecordFormat)) return rule.code;
    }
    return -1;
}
