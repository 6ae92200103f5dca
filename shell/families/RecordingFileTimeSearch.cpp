// The time search over the recording files of a File Mode folder: its rows
// by the files' start and end times, and the picture of the second found in
// a plain file by its blocks, in an NVR file by the items of its wide blocks.
#include "shell/families/RecordingFileFamilies.h"
#include "storage/EntryTimeSearch.h"
#include "storage/WideEntryTimeSearch.h"
#include "storage/records/BlockRecords.h"

namespace shell {
namespace {

SecondSearchResult seekInFile(TimeSearch& search, const TimeSearch::FoundRow& row, TDateTime t,
                              const TimeSearch::SearchReads& reads) {
    const EntrySearchContext context{search.site().tool, search.reading().BlockHeader, &reads.mpeg4, reads.facts};
    const bool isJpeg = reads.facts.RecordFormat != records::kMpeg4RecordFormat;
    return SearchFileEntryTime(context, isJpeg, row.path, {.start = row.start, .end = row.end, .t = t});
}

SecondSearchResult seekInNvrFile(TimeSearch& search, const TimeSearch::FoundRow& row, TDateTime t,
                                 const TimeSearch::SearchReads& reads) {
    return SearchWideFileTime(search.site().tool, reads.facts, search.reading().WideBlockHeader, row.path,
                              row.fileBytes, row.start, row.end, t);
}

}  // namespace

const TimeSearch::Road kRecordingFileSearch{.rows = &TimeSearch::fileRows,
                                            .noMoment = &TimeSearch::formatIncorrect,
                                            .scanRow = &TimeSearch::scanFileRow,
                                            .foundRow = &TimeSearch::foundFileRow,
                                            .keepScanned = nullptr,
                                            .select = &TimeSearch::selectFile,
                                            .seek = &seekInFile};
const TimeSearch::Road kNvrFileSearch{.rows = &TimeSearch::fileRows,
                                      .noMoment = &TimeSearch::formatIncorrect,
                                      .scanRow = &TimeSearch::scanFileRow,
                                      .foundRow = &TimeSearch::foundFileRow,
                                      .keepScanned = nullptr,
                                      .select = &TimeSearch::selectFile,
                                      .seek = &seekInNvrFile};

}  // namespace shell
