// Whether a row selection draws the entry it makes current. The operator's
// click draws it (the view set up for the recording, its first picture at
// the first position); the selections made by the program on the way to
// something else (an export, a filter's choice, the end of the export
// dialog) only make the entry current, and the next fetch is its first.
#pragma once

namespace shell {

enum class Draw { No, Yes };

}  // namespace shell
