/*
 * Maps a wide-format size code, through one table, to the part of the decoded picture that is used
 * and to the output sizes of the AVI and JPEG exports. Each lookup finds the code's row by a
 * linear search. It then builds a Composition that scales the source rectangle, anchored at the
 * top left corner, to the chosen output size. A code the table lacks gives none.
 */
#include "export/stages/WideComposition.h"

#include <array>

namespace exporting {
namespace {

struct WideSizeRow {
    int sizeCode;
    QSize source;   // from the top left corner of the decoded picture
    QSize aviHigh;  // cbSize720 checked
    QSize aviLow;
    QSize jpg;
};

// aviLow is 352 wide with 240, 224, 288 or 272 lines, following the source's line count; aviHigh
// is 720 wide with twice those lines. jpg gives the 224- and 272-line sources the full 240/480 or
// 288/576 size.
constexpr std::array<WideSizeRow, 11> kWideSizes = {{
    {.sizeCode = 3, .source = {352, 240}, .aviHigh = {720, 480}, .aviLow = {352, 240}, .jpg = {352, 240}},
    {.sizeCode = 11, .source = {352, 224}, .aviHigh = {720, 448}, .aviLow = {352, 224}, .jpg = {352, 240}},
    {.sizeCode = 4, .source = {720, 240}, .aviHigh = {720, 480}, .aviLow = {352, 240}, .jpg = {720, 480}},
    {.sizeCode = 12, .source = {720, 224}, .aviHigh = {720, 448}, .aviLow = {352, 224}, .jpg = {720, 480}},
    {.sizeCode = 9, .source = {720, 480}, .aviHigh = {720, 480}, .aviLow = {352, 240}, .jpg = {720, 480}},
    {.sizeCode = 13, .source = {720, 448}, .aviHigh = {720, 448}, .aviLow = {352, 224}, .jpg = {720, 480}},
    {.sizeCode = 5, .source = {352, 288}, .aviHigh = {720, 576}, .aviLow = {352, 288}, .jpg = {352, 288}},
    {.sizeCode = 14, .source = {352, 272}, .aviHigh = {720, 544}, .aviLow = {352, 272}, .jpg = {352, 288}},
    {.sizeCode = 6, .source = {720, 288}, .aviHigh = {720, 576}, .aviLow = {352, 288}, .jpg = {720, 576}},
    {.sizeCode = 15, .source = {720, 272}, .aviHigh = {720, 544}, .aviLow = {352, 272}, .jpg = {720, 576}},
    {.sizeCode = 10, .source = {720, 576}, .aviHigh = {720, 576}, .aviLow = {352, 288}, .jpg = {720, 576}},
}};

const WideSizeRow* rowOf(int sizeCode) {
    for (const WideSizeRow& row : kWideSizes)
        if (row.sizeCode == sizeCode) return &row;
    return nullptr;
}

// output is a pointer to member, so one lookup serves aviHigh, aviLow and jpg. For example, code
// 11 with jpg scales the 352x224 source to 352x240.
std::optional<Composition> sourceScaledTo(int sizeCode, QSize WideSizeRow::*output) {
    const WideSizeRow* row = rowOf(sizeCode);
    if (row == nullptr) return std::nullopt;
    return wholePicture(row->*output, QRect(QPoint(0, 0), row->source));
}

}  // namespace

std::optional<Composition> wideAviComposition(int sizeCode, bool size720) {
    return sourceScaledTo(sizeCode, size720 ? &WideSizeRow::aviHigh : &WideSizeRow::aviLow);
}

std::optional<Composition> wideJpgComposition(int sizeCode) { return sourceScaledTo(sizeCode, &WideSizeRow::jpg); }

// Only codes 5 and 6 give 50. Codes 10, 14 and 15, and any code the table lacks, give 60.
int wideAviRate(int sizeCode) { return sizeCode == 5 || sizeCode == 6 ? 50 : 60; }

}  // namespace exporting
