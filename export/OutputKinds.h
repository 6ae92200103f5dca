// The kinds of output an export makes, one row each, in the order the export
// dialog offers them: the dialog lays out its choice of kind from the rows
// and shows, names and remembers each kind's output by its row, the job
// names the kind by its row, and the worker runs the row's sink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace exporting {

class ExportRun;
struct RecordingWalk;

// A kind of output is its row's place in the table, which the setting
// "Avi-Jpeg" keeps; the names are those of the rows the program names.
enum class ExportKind : int32_t { Avi = 0, Jpg = 1, Raw = 2 };

// What the name the dialog asks for stands for.
enum class OutputNaming {
    OneFile,        // with the extension, one file (and the parts after it)
    NumberedFiles,  // a folder of that name, of files named by their numbers
};

// The folder the dialog remembers for the kind.
enum class OutputFolder {
    Avi,   // setting "Avi_Dir"
    Data,  // setting "DATA_Dir"
};

struct OutputKind {
    const char* caption;   // its radio button's text
    const char* button;    // the radio button's name
    bool offered;          // the dialog shows the radio button
    bool resolution;       // the dialog offers the resolution with it
    OutputNaming naming;
    const char* extension;  // of the file, or of each numbered file
    OutputFolder folder;
    const char* nameKey;      // the setting that keeps the name it was last saved under
    const char* defaultName;  // that name before any was saved
    bool batchNamed;          // Export All names it from the batch, not the dialog
    // It copies a recording's blocks whole, and runs only for a family whose
    // recordings it can copy so.
    bool copiesBlocks;
    // Its sink, which the walk over the job's recording feeds.
    void (*run)(ExportRun& run, const RecordingWalk& walk);
};

// The table, which ExportDispatch.cpp keeps beside the walks that feed its
// sinks.
std::span<const OutputKind> outputKinds();

// The row of the kind; none for a value that no row has.
const OutputKind* outputOf(ExportKind kind);

inline ExportKind kindOfRow(size_t row) { return ExportKind(int32_t(row)); }

}  // namespace exporting
