// The claim an export lays to its output: the name it goes by (the folder
// and the prefix), and the operator's question before what already lies
// there is replaced.
#pragma once

#include <string>

namespace exporting {

class ExportRun;

// The message text of the question before a file is replaced.
inline constexpr int kFileExistsText = 3;

// The folder, a "/" unless it ends with one, and the prefix.
std::string outputBase(const std::string& folder, const std::string& prefix);

// Asks the message text (3 for a file, 15 for a folder); with
// disableSave, btnSave is disabled while the question is open. True for Yes.
bool askOverwrite(ExportRun& run, int messageText, bool disableSave);

}  // namespace exporting
