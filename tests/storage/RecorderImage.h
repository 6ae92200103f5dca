// A default-format recorder disk written byte by byte from the recorder's
// record layouts: the tag sector, the index header and its ring of entry
// rows, and blocks of 2 MB with their headers, audio parts and JPEG picture
// records. It shares no code with the media writer, so that the viewer is
// judged on a disk its own writer did not make.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace storage_test {

// A recorder time, whole seconds.
struct RecorderMoment {
    uint16_t year = 2011;
    uint8_t month = 3;
    uint8_t day = 14;
    uint8_t hour = 9;
    uint8_t minute = 30;
    uint8_t second = 0;

    RecorderMoment plusSeconds(int seconds) const;
    // The viewer's time text: day first (PAL), "dd/MM/yyyy  hh:mm:ss".
    std::string palText() const;
};

struct ImagePicture {
    uint32_t sector = 0;  // of its record
    RecorderMoment time;
};

struct ImageBlock {
    uint32_t sector = 0;  // of its header
    std::optional<uint32_t> audioSector;
    std::vector<ImagePicture> pictures;
};

struct ImageRecording {
    uint32_t firstSector = 0;
    uint32_t lastSector = 0;  // the sector after its last picture
    std::vector<ImageBlock> blocks;

    std::vector<ImagePicture> pictures() const;
};

struct RecordingPlan {
    std::vector<int> picturesPerBlock;  // one number for each block
    bool audio = false;                 // each block's item 0 is an audio part
    RecorderMoment start;
    int secondsApart = 1;
};

// The pictures are 352 x 288 JPEG pictures of PAL frame halves (size code 5).
class RecorderImage {
public:
    RecorderImage();

    // The recording goes after the ones added before, from a block boundary
    // on, and its entry row into the next slot of the ring.
    ImageRecording add(const RecordingPlan& plan);
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // The image as a file, its runs of zeros left as holes; false when it cannot be written.
    bool save(const std::string& path) const;

private:
    void putSlot(const ImageRecording& recording, const RecordingPlan& plan);
    uint32_t putPicture(uint32_t sector, const RecorderMoment& time, uint32_t key);
    uint8_t* at(uint32_t sector, size_t bytes);

    std::vector<uint8_t> bytes_;
    uint32_t nextFree_;
    uint32_t slots_ = 0;
};

}  // namespace storage_test
