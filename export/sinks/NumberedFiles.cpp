/*
 * Owns the folder of a numbered-picture export for one run. claimFolder may clear old numbered
 * files before anything is written, and createFolder records whether this run made the folder.
 * write keeps the list of written paths and the next free number. settle uses that list and the
 * run's result to undo a cancelled run or an empty folder it made.
 */
#include "export/sinks/NumberedFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "export/run/ExportRun.h"
#include "export/run/ExportStop.h"
#include "export/run/OutputClaim.h"
#include "export/sinks/ClearJpgFolder.h"

namespace exporting {
namespace {

// The digits of a file's number.
constexpr int kNumberDigits = 6;

bool isFolder(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow a link, so a link to a folder counts as no folder. With the
    // error code, a failed query gives false instead of throwing.
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

}  // namespace

NumberedFiles::NumberedFiles(ExportRun& run, int32_t firstNumber, std::string extension)
    : run_(run),
      folder_(outputBase(run.job().path, run.job().prefix)),
      extension_(std::move(extension)),
      firstNumber_(firstNumber),
      nextNumber_(firstNumber) {}

std::string NumberedFiles::numberedName(int32_t number) const {
    char digits[16];
    // The precision pads to at least six digits, so 42 gives 000042 before the extension.
    std::snprintf(digits, sizeof digits, "%.*d", kNumberDigits, number);
    return digits + extension_;
}

bool NumberedFiles::claimFolder(bool disableSaveWhileAsking) {
    if (!isFolder(folder_)) return true;
    if (!askOverwrite(run_, kFolderExistsText, disableSaveWhileAsking)) return false;
    // The pattern has one '?' per digit, so it matches the six-digit names this class writes.
    ClearJpgFolder(folder_, std::string(kNumberDigits, '?') + extension_);
    return true;
}

void NumberedFiles::settle() {
    if (run_.result() == kExportCancelled) removeWritten();
    // A folder this run made holds no picture then, and goes; one the
    // operator had and was asked about stays with what it holds.
    std::error_code error;
    // std::filesystem::remove deletes only an empty folder, and any error stays in the code.
    if (run_.endedWithoutPicture() && madeFolder_) std::filesystem::remove(folder_, error);
}

void NumberedFiles::createFolder() { madeFolder_ = std::filesystem::create_directories(folder_); }

void NumberedFiles::write(int64_t ordinal, const std::vector<uint8_t>& bytes) {
    // Example: first number 1 with two files written (next 3) and ordinal 5 gives max(6, 3) = 6. A
    // later ordinal 1 then gives max(2, 7) = 7, so no name is reused.
    nextNumber_ =
        int32_t(std::clamp<int64_t>(std::max(int64_t(firstNumber_) + ordinal, int64_t(nextNumber_)), 0, INT32_MAX));
    const std::string path = folder_ + "/" + numberedName(nextNumber_);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    written_.push_back(path);
    if (!out) throw ExportStop{kExportFailed};
    ++nextNumber_;
    run_.notePictureWritten();
}

void NumberedFiles::removeWritten() const {
    std::error_code error;
    for (const std::string& path : written_) std::filesystem::remove(path, error);
}

}  // namespace exporting
