#include "export/stages/Composition5802.h"

#include <array>

namespace exporting {
namespace {

struct FrameSizeRow {
    int sizeCode;
    QSize large;  // cbSize720 checked
    QSize small;
    uint8_t dayFirst;
};

constexpr std::array<FrameSizeRow, 4> kFrameSizes = {{
    {.sizeCode = 18, .large = {704, 448}, .small = {352, 224}, .dayFirst = 0},
    {.sizeCode = 4, .large = {704, 448}, .small = {352, 224}, .dayFirst = 0},
    {.sizeCode = 17, .large = {704, 544}, .small = {352, 272}, .dayFirst = 1},
    {.sizeCode = 6, .large = {704, 544}, .small = {352, 272}, .dayFirst = 1},
}};

struct FileRow {
    int sizeCode;
    QRect from;
    QRect to;
    QSize canvas;
    QSize output;
};

// 704-column NTSC pictures are widened to 720 columns with black, their 240
// lines doubled and cut to 448, and the result narrowed back to 704 columns.
// A picture shorter than the part asked for leaves the rest of it black.
const std::array<FileRow, 5> kFiles = {{
    {.sizeCode = 3,
     .from = edges(0, 0, 352, 240),
     .to = edges(0, 0, 352, 240),
     .canvas = {352, 240},
     .output = {352, 240}},
    {.sizeCode = 12,
     .from = edges(0, 0, 720, 224),
     .to = edges(0, 0, 720, 480),
     .canvas = {720, 480},
     .output = {720, 480}},
    {.sizeCode = 17,
     .from = edges(0, 0, 704, 272),
     .to = edges(0, 0, 720, 544),
     .canvas = {720, 544},
     .output = {720, 544}},
    {.sizeCode = 6,
     .from = edges(0, 0, 720, 288),
     .to = edges(0, 0, 720, 576),
     .canvas = {720, 544},
     .output = {720, 544}},
    {.sizeCode = 18,
     .from = edges(0, 0, 704, 240),
     .to = edges(0, 0, 704, 480),
     .canvas = {720, 448},
     .output = {704, 448}},
}};

}  // namespace

std::optional<Frame5802> frame5802(int sizeCode, bool size720) {
    for (const FrameSizeRow& row : kFrameSizes)
        if (row.sizeCode == sizeCode) return Frame5802{size720 ? row.large : row.small, row.dayFirst};
    return std::nullopt;
}

std::optional<File5802> file5802(int sizeCode) {
    for (const FileRow& row : kFiles)
        if (row.sizeCode == sizeCode)
            return File5802{Composition{row.canvas, {{.picture = 1, .from = row.from, .to = row.to}}}, row.output};
    return std::nullopt;
}

}  // namespace exporting
