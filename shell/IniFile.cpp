/*
 * Keeps an INI file as a list of lines, each with its own line end, so text() gives the same bytes
 * back. setText splits the text into lines. The finders locate a section header, its end and a key
 * line by index, and rawValue reads what follows the first '='. Writers edit one line in place or
 * insert one. save goes through QSaveFile, so a failed write keeps the old file.
 */
#include "shell/IniFile.h"

#include <QFile>
#include <QSaveFile>

#include <charconv>

namespace shell {
namespace {

bool isSectionHeader(const QByteArray& trimmed) {
    return trimmed.startsWith('[') && trimmed.indexOf(']') > 0;
}

QByteArray sectionName(const QByteArray& trimmed) {
    return trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed();
}

bool isComment(const QByteArray& trimmed) { return trimmed.startsWith(';') || trimmed.startsWith('#'); }

bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

bool IniFile::load(const QString& path) {
    QFile file(path);
    // With the lines cleared, every later read gives its fallback.
    if (!file.open(QIODevice::ReadOnly)) {
        lines_.clear();
        return false;
    }
    setText(file.readAll());
    return true;
}

bool IniFile::save(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = text();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void IniFile::setText(const QByteArray& text) {
    lines_.clear();
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype newline = text.indexOf('\n', start);
        if (newline < 0) {
            // A last line without a newline keeps an empty ending. Text ending in '\n' adds no
            // empty line after it.
            lines_.push_back({text.mid(start), {}});
            break;
        }
        // A '\r' counts only right before '\n': "a\r\nb" gives "a" ending "\r\n", then "b" with no
        // ending.
        const bool crlf = newline > start && text[newline - 1] == '\r';
        const qsizetype contentEnd = crlf ? newline - 1 : newline;
        lines_.push_back({text.mid(start, contentEnd - start), crlf ? QByteArray("\r\n") : QByteArray("\n")});
        start = newline + 1;
    }
}

QByteArray IniFile::text() const {
    QByteArray out;
    for (const Line& line : lines_) out += line.content + line.ending;
    return out;
}

std::optional<size_t> IniFile::findSection(const QByteArray& section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const QByteArray trimmed = lines_[i].content.trimmed();
        // The first matching header wins, so keys under a repeated section of the same name are
        // not found.
        if (isSectionHeader(trimmed) && sameName(sectionName(trimmed), section)) return i;
    }
    return std::nullopt;
}

size_t IniFile::sectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && !isSectionHeader(lines_[i].content.trimmed())) ++i;
    return i;
}

std::optional<size_t> IniFile::findKey(size_t header, const QByteArray& key) const {
    const size_t end = sectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        const QByteArray trimmed = lines_[i].content.trimmed();
        const qsizetype equals = trimmed.indexOf('=');
        // Comment lines and lines with no '=', or with '=' first, are skipped; the key is the text
        // before the first '='.
        if (isComment(trimmed) || equals <= 0) continue;
        if (sameName(trimmed.left(equals).trimmed(), key)) return i;
    }
    return std::nullopt;
}

std::optional<QByteArray> IniFile::rawValue(const QString& section, const QString& key) const {
    const std::optional<size_t> header = findSection(section.toUtf8());
    if (!header) return std::nullopt;
    const std::optional<size_t> line = findKey(*header, key.toUtf8());
    if (!line) return std::nullopt;
    const QByteArray& content = lines_[*line].content;
    // The value is everything after the first '=', trimmed, so "Path = a=b " gives "a=b".
    return content.mid(content.indexOf('=') + 1).trimmed();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const {
    const std::optional<QByteArray> value = rawValue(section, key);
    return value ? QString::fromUtf8(*value) : fallback;
}

int32_t IniFile::readInteger(const QString& section, const QString& key, int32_t fallback) const {
    const std::optional<QByteArray> value = rawValue(section, key);
    if (!value || value->isEmpty()) return fallback;
    const char* first = value->constData();
    const char* last = first + value->size();
    // from_chars accepts '-' but not '+', so the plus is skipped. "+42" reads 42, while "42x" or a
    // number beyond 32 bits gives the fallback.
    if (*first == '+') ++first;
    int32_t number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last) return fallback;
    return number;
}

QByteArray IniFile::newLineEnding() const {
    for (const Line& line : lines_) {
        // New lines copy the file's first line end, so a CRLF file stays CRLF; a file with no line
        // end gets '\n'.
        if (!line.ending.isEmpty()) return line.ending;
    }
    return QByteArray("\n");
}

void IniFile::insertLine(size_t position, const QByteArray& content) {
    const QByteArray ending = newLineEnding();
    // The line before an insertion at the end may lack its line end.
    if (position > 0 && position == lines_.size() && lines_.back().ending.isEmpty()) lines_.back().ending = ending;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), Line{content, ending});
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QByteArray sectionBytes = section.toUtf8();
    const QByteArray keyBytes = key.toUtf8();
    const QByteArray valueBytes = value.toUtf8();
    std::optional<size_t> header = findSection(sectionBytes);
    if (!header) {
        // A missing section goes at the end of the file, and its header becomes the last line.
        insertLine(lines_.size(), '[' + sectionBytes + ']');
        header = lines_.size() - 1;
    }
    if (const std::optional<size_t> line = findKey(*header, keyBytes)) {
        QByteArray& content = lines_[*line].content;
        const qsizetype equals = content.indexOf('=');
        // Only the text after '=' is replaced, and the key up to '=' is kept; an equal value
        // leaves the line untouched.
        if (content.mid(equals + 1).trimmed() != valueBytes) content = content.left(equals + 1) + valueBytes;
        return;
    }
    // A new key goes after the section's last entry, before any blank lines
    // that separate it from the next section.
    size_t position = sectionEnd(*header);
    while (position > *header + 1 && lines_[position - 1].content.trimmed().isEmpty()) --position;
    // With "[a]", "x=1", "", "[b]", the new key lands at index 2, before the blank line.
    insertLine(position, keyBytes + '=' + valueBytes);
}

void IniFile::writeInteger(const QString& section, const QString& key, int32_t value) {
    writeString(section, key, QString::number(value));
}

}  // namespace shell
