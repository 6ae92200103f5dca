// The claim an export lays to its output: the name it goes by (the folder
// and the prefix), and the operator's question before what already lies
// there is replaced.
#pragma once

#include <string>

namespace exporting {

class ExportRun;

// The message texts of the question before a file, or a folder of
// numbered files, is replaced.
inline constexpr int kFileExistsText = 3;
inline constexpr int kFolderExistsText = 15;

// The folder, a "/" unless it ends with one, and the prefix.
std::string outputBase(const std::string& folder, const std::string& prefix);

// Asks the message text (kFileExistsText or kFolderExistsText); with
// disableSave, btnSave is disabled while the question is open. True for Yes.
bool askOverwrite(ExportRun& run, int messageText, bool disableSave);

}  // namespace exporting
