// Our small INI file: sections of key=value lines. It keeps the file as the
// lines it read, so that sections, keys and their order, comments, unknown
// keys and the line ends (CRLF or LF) survive a load and a save unchanged;
// writing a key changes only its own line. Section and key names match
// without regard to letter case, as settings files always have.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace shell {

class IniFile {
public:
    // Reads the file; false when it is missing or unreadable (the file is then empty).
    bool load(const QString& path);
    // Writes the whole text atomically; false when the file cannot be written.
    bool save(const QString& path) const;

    void setText(const QByteArray& text);
    QByteArray text() const;

    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // A missing key or a value that is not a decimal 32-bit integer gives the fallback.
    int32_t readInteger(const QString& section, const QString& key, int32_t fallback) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int32_t value);

private:
    struct Line {
        QByteArray content;
        QByteArray ending;  // "\r\n", "\n" or empty for a last line without one
    };

    std::optional<size_t> findSection(const QByteArray& section) const;
    // The end of the section's lines: the next section header or the end of the file.
    size_t sectionEnd(size_t header) const;
    std::optional<size_t> findKey(size_t header, const QByteArray& key) const;
    std::optional<QByteArray> rawValue(const QString& section, const QString& key) const;
    QByteArray newLineEnding() const;
    void insertLine(size_t position, const QByteArray& content);

    std::vector<Line> lines_;
};

}  // namespace shell
