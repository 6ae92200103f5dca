/*
 * Derives the names an export writes under. A prefix is accepted only as one bare file name, and
 * it is joined onto a folder to form a base. For files or folders named base plus digits plus the
 * pattern's rest, the next free number is proposed. Both number functions split the base into
 * folder and name, list that folder and keep the entries matching the name plus the pattern. They
 * collect the digits read after the name into a set and take the smallest number not in it, and
 * the helpers share no state.
 */
#include "shell/export/ExportNaming.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/FolderEntries.h"

namespace shell {
namespace {

// Four digits is what the dialog proposes; more would not fit the table of
// numbers nor the 32-bit result.
constexpr int kMaxDigits = 9;

struct SplitBase {
    QString folder;
    QString name;
};

SplitBase splitBase(const QString& base) {
    const qsizetype slash = base.lastIndexOf(QLatin1Char('/'));
    // No slash means the current folder, and a slash in front means the root: "cam" gives {".",
    // "cam"}, "/cam" gives {"/", "cam"}, "out/cam" gives {"out", "cam"}.
    if (slash < 0) return {QStringLiteral("."), base};
    return {slash == 0 ? QStringLiteral("/") : base.left(slash), base.mid(slash + 1)};
}

// The name matches base's name + the pattern, "?" standing for any one
// character and letters compared without regard to case.
bool matches(const QString& name, const QString& baseName, const QString& pattern) {
    const QString wanted = baseName + pattern;
    if (name.size() != wanted.size()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Only the pattern's part can hold wildcards, so a "?" in the base name must match
        // literally; the size test above makes each "?" stand for exactly one character.
        if (i >= baseName.size() && wanted[i] == QLatin1Char('?')) continue;
        if (name[i].toLower() != wanted[i].toLower()) return false;
    }
    return true;
}

// Scans upward from 0 while below 10^digits: with 2 digits and {0, 1, 3} taken it returns 2; with
// all 100 taken it returns 0, the same as when 0 itself is free.
int32_t smallestFree(const std::set<int64_t>& taken, int digits) {
    int64_t limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    int64_t n = 0;
    while (n < limit && taken.count(n) != 0) ++n;
    return n == limit ? 0 : int32_t(n);
}

// The number written in the n characters after base's name; -1 unless all are digits.
int64_t numberAfter(const QString& name, qsizetype from, int digits) {
    if (name.size() < from + digits) return -1;
    int64_t number = 0;
    for (int i = 0; i < digits; ++i) {
        const QChar c = name[from + i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        number = number * 10 + (c.unicode() - '0');
    }
    return number;
}

enum class Counted { LeadingWildcards, AllWildcards };

int wildcardCount(const QString& pattern, Counted counted) {
    if (counted == Counted::AllWildcards) return int(pattern.count(QLatin1Char('?')));
    int n = 0;
    while (n < pattern.size() && pattern[n] == QLatin1Char('?')) ++n;
    return n;
}

}  // namespace

bool isSafePrefix(const QString& prefix) {
    if (prefix.isEmpty() || prefix == QStringLiteral(".") || prefix == QStringLiteral("..")) return false;
    if (prefix.contains(QLatin1Char('/')) || prefix.contains(QLatin1Char('\\')) || prefix.contains(QChar(0))) {
        return false;
    }
    // Measured after encoding, so a character taking several bytes counts several times toward the
    // limit.
    return QFile::encodeName(prefix).size() <= kMaxPrefixBytes;
}

std::optional<QString> exportBase(const QString& folder, const QString& prefix) {
    if (folder.isEmpty() || !isSafePrefix(prefix)) return std::nullopt;
    const QString joined = folder.endsWith(QLatin1Char('/')) ? folder + prefix : folder + QLatin1Char('/') + prefix;
    // A safe name cannot climb out; the check keeps it so should the rule change.
    if (QFileInfo(QDir::cleanPath(joined)).dir() != QDir(QDir::cleanPath(folder))) return std::nullopt;
    return joined;
}

int32_t NextFreeFileNumber(const QString& base, const QString& pattern) {
    const int digits = wildcardCount(pattern, Counted::LeadingWildcards);
    if (digits == 0 || digits > kMaxDigits) return 0;
    const SplitBase split = splitBase(base);
    std::set<int64_t> taken;
    for (const platform::FolderEntry& entry : platform::listFolderEntries(QFile::encodeName(split.folder).toStdString())) {
        const QString name = QFile::decodeName(QByteArray::fromStdString(entry.name));
        if (!matches(name, split.name, pattern)) continue;
        // The digits are read from the characters straight after the name, so an entry counts only
        // when all of those are ASCII digits.
        const int64_t number = numberAfter(name, split.name.size(), digits);
        if (number >= 0) taken.insert(number);
    }
    return smallestFree(taken, digits);
}

int32_t NextFreeFolderNumber(const QString& base, const QString& pattern) {
    const int digits = wildcardCount(pattern, Counted::AllWildcards);
    if (digits == 0 || digits > kMaxDigits) return 0;
    const SplitBase split = splitBase(base);
    std::set<int64_t> taken;
    bool first = true;
    for (const platform::FolderEntry& entry : platform::listFolderEntries(QFile::encodeName(split.folder).toStdString())) {
        const QString name = QFile::decodeName(QByteArray::fromStdString(entry.name));
        if (!matches(name, split.name, pattern)) continue;
        // The kind check applies to the first matching entry in the listing's order; later matches
        // are counted whatever their kind.
        if (first && entry.kind != platform::EntryKind::Folder) return 0;
        first = false;
        const int64_t number = numberAfter(name, split.name.size(), digits);
        if (number >= 0) taken.insert(number);
    }
    return smallestFree(taken, digits);
}

}  // namespace shell
