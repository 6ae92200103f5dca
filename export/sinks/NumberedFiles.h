// The numbered files of a picture-sequence export: the folder its pictures
// go into, one file each, named by the picture's number and the output's
// extension. The question before an existing folder is reused, its old
// numbered files of that extension cleared (the folder and whatever else
// the operator keeps in it stay), the files numbered on from the first
// number, on a cancel the files this run wrote removed again, and a folder
// this run made removed again when it ends without a picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exporting {

class ExportRun;

class NumberedFiles {
public:
    // firstNumber: the number of the file of the picture numbered 0;
    // extension: every file's, as ".jpg".
    NumberedFiles(ExportRun& run, int32_t firstNumber, std::string extension);

    // The two ends of the export's run (ExportRun::perform): the folder
    // question (false: the operator keeps the folder; disableSaveWhileAsking:
    // Save stays disabled while it is shown), and the clean-up with the
    // result known.
    bool claimFolder(bool disableSaveWhileAsking);
    void settle();

    // Makes the folder; the work calls it once the range's start is read.
    void createFolder();

    // Writes the file of the picture that is the ordinal-th (from 0) of the
    // export: its number is the first number plus the ordinal, the numbers
    // before it left free for pictures that were lost, so that the gap in
    // the names shows where they were; never a number already taken. A file
    // that cannot be written ends the export, the files before it stay.
    void write(int64_t ordinal, const std::vector<uint8_t>& bytes);

private:
    std::string numberedName(int32_t number) const;
    void removeWritten() const;

    ExportRun& run_;
    std::string folder_;
    std::string extension_;
    bool madeFolder_ = false;
    int32_t firstNumber_;
    int32_t nextNumber_;
    std::vector<std::string> written_;
};

}  // namespace exporting
