/*
 * Finds the sample media folder. This is the fixture's folder from QUILLON_TEST_SAMPLE_MEDIA when
 * that variable is set and non-empty; otherwise it is a scratch folder written on the first call
 * and removed when the process ends. Function-local statics make each choice happen once per
 * process.
 */
#include "tests/common/SharedSampleMedia.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tools/mkdisk/SampleMedia.h"

namespace sampletest {

namespace {

// The folder a binary run without the fixture writes the media into, gone
// when the binary ends.
class OwnSampleMedia {
public:
    OwnSampleMedia() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-sample-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the name of the
        // created folder.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the sample media");
        path_ = pattern;
        mkdisk::writeSampleMedia(path_);
    }
    ~OwnSampleMedia() {
        // Removal errors are ignored, so this destructor does not throw during exit.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    OwnSampleMedia(const OwnSampleMedia&) = delete;
    OwnSampleMedia& operator=(const OwnSampleMedia&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

const std::string& sharedSampleMedia() {
    // The variable is read once; an empty value counts the same as unset.
    static const std::string fromFixture = [] {
        const char* folder = std::getenv("QUILLON_TEST_SAMPLE_MEDIA");
        return std::string(folder ? folder : "");
    }();
    if (!fromFixture.empty()) return fromFixture;
    // Written only on the first call that finds no fixture folder, and removed by static
    // destruction at exit.
    static const OwnSampleMedia own;
    return own.path();
}

// The name is joined with "/", so it may contain subfolders such as "vod/...".
std::string sharedSample(const std::string& name) { return sharedSampleMedia() + "/" + name; }

}  // namespace sampletest
