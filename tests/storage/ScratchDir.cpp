/*
 * `ScratchDir` makes a unique folder under the system temp directory with `mkdtemp` and removes
 * it, with all it holds, on destruction. `DriveList` sets `QUILLON_DRIVES` for its lifetime, then
 * restores the old value or unsets it. It calls `platform::forgetDrives` after each change.
 */
#include "tests/storage/ScratchDir.h"
#include "platform/RawDrives.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // Removal errors are ignored, so the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

DriveList::DriveList(const std::string& colonSeparated) {
    const char* old = std::getenv("QUILLON_DRIVES");
    hadPrevious_ = old != nullptr;
    if (old) previous_ = old;
    setenv("QUILLON_DRIVES", colonSeparated.c_str(), 1);
    platform::forgetDrives();
}

DriveList::~DriveList() {
    if (hadPrevious_) setenv("QUILLON_DRIVES", previous_.c_str(), 1);
    else unsetenv("QUILLON_DRIVES");
    platform::forgetDrives();
}
