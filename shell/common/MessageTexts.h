// The one table of user messages shared by the main window and the export
// code; ExportResult and the other callers index it 0 to 17.
#pragma once

#include <array>
#include <cstddef>

namespace shell {

inline constexpr int kMessageTextCount = 18;
extern const std::array<const char*, kMessageTextCount> MessageTexts;

// The text at the index, or an empty text for an index outside the table (an
// export result that names no message).
const char* messageText(int index);

}  // namespace shell
