// The names an export dialog works with: whether a prefix is one safe name,
// the base its outputs are named from, and the proposed next file and
// folder numbers of a folder.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace shell {

inline constexpr int kMaxPrefixBytes = 200;

// One non-empty file name: no "/" or "\", not "." or "..", no NUL, at most
// 200 bytes in the file system's encoding. A prefix from the edit box, the
// settings file or a batch name is taken only when it is one.
bool isSafePrefix(const QString& prefix);

// folder + "/" + prefix (no second "/" when the folder ends with one), or
// none when the prefix is not safe or the name would leave the folder.
std::optional<QString> exportBase(const QString& folder, const QString& prefix);

// The number proposed for the next file or folder named base + n digits
// (+ the pattern's rest): the smallest n of the pattern's leading "?"
// digits that no entry of base's folder carries after base's name; 0 when
// the pattern has no "?", nothing matches, or every number is taken.
int32_t NextFreeFileNumber(const QString& base, const QString& pattern);
// The same counting every "?" of the pattern; 0 as well when the first
// matching entry (by name) is not a folder.
int32_t NextFreeFolderNumber(const QString& base, const QString& pattern);

}  // namespace shell
