/*
 * Builds the clipboard text of a recording list: a header chosen by the list kind, then one
 * numbered, tab-separated row per recording. The start and last columns come from the list model's
 * formatters, so the copy reads as the list shows it.
 */
#include "shell/export/ListClipboardText.h"

namespace shell {
namespace {

constexpr int kNumberDigits = 4;

// The headers differ only in the last column's title, and disk entries share the end-time header
// with 5802 entries.
QString headerLine(RecordingListKind kind) {
    switch (kind) {
    case RecordingListKind::Files: return QStringLiteral("\tStart Time\t\t\tSize-MB\t\r\n");
    case RecordingListKind::Alarms5802: return QStringLiteral("\tStart Time\t\t\tStatus\t\r\n");
    case RecordingListKind::DiskEntries:
    case RecordingListKind::Entries5802: return QStringLiteral("\tStart Time\t\t\tEnd Time\t\t\r\n");
    }
    return {};
}

QString lastColumn(RecordingListKind kind, const ListedRecording& row, int videoStandard) {
    const QString text = listedEndText(kind, row, videoStandard);
    return kind == RecordingListKind::Files ? text + QStringLiteral(" MB") : text;
}

}  // namespace

QString ListClipboardText(RecordingListKind kind, std::span<const ListedRecording> rows, int videoStandard) {
    QString text;
    int number = 1;
    for (const ListedRecording& row : rows) {
        // The header is added together with the first row, so an empty span gives an empty text.
        if (number == 1) text += headerLine(kind);
        // Row 7 starts "0007". A number above 9999 keeps all its digits, because four is only the
        // minimum width.
        text += QStringLiteral("%1\t%2\t\t%3\t\r\n")
                    .arg(number, kNumberDigits, 10, QLatin1Char('0'))
                    .arg(listedStartText(kind, row, videoStandard), lastColumn(kind, row, videoStandard));
        ++number;
    }
    return text;
}

}  // namespace shell
