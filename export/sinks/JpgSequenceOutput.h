// The JPEG-files sink of an export: the folder a JPEG-sequence export
// writes its numbered pictures into, each picture it is handed encoded as
// JPEG behind the recorder's own picture header, as every such exporter
// keeps it: the question before an existing folder is
// reused, its old numbered pictures cleared (the folder and whatever else
// the operator keeps in it stay), the files numbered on from the exporter's
// first number, on a cancel the pictures this run wrote removed again, and
// a folder this run made removed again when it ends without a picture.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "export/SnapshotJpeg.h"

namespace exporting {

class ExportRun;

class JpgSequenceOutput {
public:
    // firstNumber: the number of the first file.
    explicit JpgSequenceOutput(ExportRun& run, int32_t firstNumber = 0);

    // The two ends of the export's run (ExportRun::perform): the folder
    // question (false: the operator keeps the folder; disableSaveWhileAsking:
    // Save stays disabled while it is shown), and the clean-up with the
    // result known.
    bool claimFolder(bool disableSaveWhileAsking);
    void settle();

    // Makes the folder; the work calls it once the range's start is read.
    void createFolder();

    // Writes the next numbered file; a file that cannot be written ends
    // the export, the files before it stay.
    void writeNext(const std::vector<uint8_t>& bytes);
    // Leaves the next numbers to pictures that were lost, so that the gap in
    // the names shows where they were.
    void skipNumbers(int64_t count);
    // Writes the file of the picture that is the ordinal-th (from 0) of the
    // export: its number is the first number plus the ordinal, the numbers
    // before it left free; never one already taken.
    void writeAs(int64_t ordinal, const std::vector<uint8_t>& bytes);
    // The picture composed for the record, encoded and kept behind the
    // record's lead, as the file of the ordinal; a null picture (no
    // composition for its size) leaves the record as read.
    void writePicture(int64_t ordinal, std::span<const uint8_t> record, const QImage& picture, SnapshotLead lead);

private:
    void removeWritten() const;

    ExportRun& run_;
    std::string folder_;
    bool madeFolder_ = false;
    int32_t firstNumber_;
    int32_t nextNumber_;
    std::vector<std::string> written_;
};

}  // namespace exporting
