// The one table of user messages shared by the main window and the export
// code. Code names a message by what it says; an export result is a number
// that names a message, so it is looked up apart.
#pragma once

#include <QString>

namespace shell {

enum class MessageText : int {
    AllModesDisabled = 0,
    NoDisk = 1,
    NoMatchFound = 2,
    FileNameExists = 3,
    VideoForWindowsTooOld = 4,
    DataReadError = 5,
    AviExportError = 6,
    PathMissing = 7,
    NoRecordIn = 8,
    RecordFound = 9,
    NoSuchType = 10,
    ExportComplete = 11,
    CloseOtherApplications = 12,
    ExportAborted = 13,
    MuxDecodeError = 14,
    PathNameExists = 15,
    FreeSpaceExhausted = 16,
    FormatIncorrect = 17,
};

QString messageText(MessageText message);

// The text of the message an export result names; empty for a result that
// names none (the operator declined to overwrite, or no export ran).
QString exportResultText(int result);

}  // namespace shell
