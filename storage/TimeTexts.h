// The time texts every list, overlay, clipboard copy and export shows, with
// day and month in the order of the video standard (1 NTSC: month first).
#pragma once

#include <cstdint>
#include <span>
#include <string>

std::string FormatPictureTime(int videoStandard, uint32_t dateHalf, uint32_t timeHalf);

// A picture record's time as FormatPictureTime writes it; empty for a record too
// short to hold it.
std::string pictureRecordTimeText(std::span<const uint8_t> record, int videoStandard);
std::string FormatPictureTime2000(int videoStandard, uint32_t firstHalf, uint32_t secondHalf);

// The text followed by the zeros that make n four digits wide; the caller
// appends the number itself.
std::string PadNumberText(int n, const std::string& text);
