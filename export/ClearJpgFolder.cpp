/*
 * Removes a folder's numbered files that match a pattern and returns the next number to use. The
 * pattern's leading '?' marks stand for the digits, and its other characters must match regardless
 * of case. The result is the smallest number, counting up from 0, that is missing among the
 * removed files.
 */
#include "export/ClearJpgFolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace exporting {
namespace {

// Ten digits would pass what a 64-bit count of numbers can say; no pattern needs as many.
constexpr size_t kMostDigits = 9;

bool matches(const std::string& name, const std::string& pattern) {
    if (name.size() != pattern.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (pattern[i] == '?') continue;
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(pattern[i])))
            return false;
    }
    return true;
}

}  // namespace

int32_t ClearJpgFolder(const std::string& folder, const std::string& pattern) {
    const size_t digits =
        size_t(std::find_if(pattern.begin(), pattern.end(), [](char c) { return c != '?'; }) - pattern.begin());
    if (digits == 0 || digits > kMostDigits) return 0;
    std::error_code error;
    std::set<uint64_t> present;
    std::vector<std::filesystem::path> numbered;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!matches(name, pattern)) continue;
        const std::string number = name.substr(0, digits);
        // A '?' matches any character, so the number part is checked for digits here.
        if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        present.insert(std::stoull(number));
        numbered.push_back(entry.path());
    }
    // Removal waits until the listing is done, so the directory is not changed while it is being
    // iterated.
    for (const auto& path : numbered) std::filesystem::remove(path, error);
    uint64_t limit = 1;
    for (size_t i = 0; i < digits; ++i) limit *= 10;
    uint64_t smallest = 0;
    for (const uint64_t n : present) {
        if (n != smallest) break;
        ++smallest;
    }
    return smallest < limit ? int32_t(std::min<uint64_t>(smallest, INT32_MAX)) : 0;
}

}  // namespace exporting
