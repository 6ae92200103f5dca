/*
 * Removes a folder's numbered files that match a pattern whose leading '?' stand for digits, and
 * reports the smallest number not among those removed. The digit count fixes both which names
 * match and how far the search for a free number goes.
 */
#include "export/sinks/ClearJpgFolder.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/FolderEntries.h"

namespace exporting {
namespace {

// Numbers of more digits do not fit the 32-bit result.
constexpr size_t kMaxDigits = 9;

size_t leadingWildcards(const std::string& pattern) {
    return size_t(std::find_if(pattern.begin(), pattern.end(), [](char c) { return c != '?'; }) - pattern.begin());
}

bool sameLetters(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// The picture number the name carries, or -1 when it is not the pattern's.
int64_t numberOf(const std::string& name, const std::string& pattern, size_t digits) {
    if (name.size() != pattern.size()) return -1;
    int64_t number = 0;
    for (size_t i = 0; i < digits; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
        number = number * 10 + (name[i] - '0');
    }
    for (size_t i = digits; i < name.size(); ++i) {
        if (!sameLetters(name[i], pattern[i])) return -1;
    }
    return number;
}

}  // namespace

int32_t ClearJpgFolder(const std::string& folder, const std::string& pattern) {
    const size_t digits = leadingWildcards(pattern);
    // A pattern with no leading '?', or with more than nine, removes nothing.
    if (digits == 0 || digits > kMaxDigits) return 0;
    std::set<int64_t> removed;
    for (const platform::FolderEntry& entry : platform::listFolderEntries(folder)) {
        if (entry.kind != platform::EntryKind::RegularFile) continue;
        const int64_t number = numberOf(entry.name, pattern, digits);
        // A number joins the set only when its file was actually removed.
        if (number >= 0 && platform::removeRegularFileIn(folder, entry.name)) removed.insert(number);
    }
    int64_t limit = 1;
    for (size_t i = 0; i < digits; ++i) limit *= 10;
    int64_t smallest = 0;
    while (smallest < limit && removed.count(smallest) != 0) ++smallest;
    // When every number below 10^digits was removed, no number is free and 0 is returned.
    return smallest == limit ? 0 : int32_t(smallest);
}

}  // namespace exporting
