// An AVI export as a run of part files. The export starts as <base>.avi; when
// the next chunk would carry a part past its size cap, the part is closed,
// the first one renamed <base>_0.avi, and the export goes on in <base>_1.avi,
// <base>_2.avi, ... Every part has the same streams, its own key frame at its
// start, and frame and sound positions from 0, so each plays on its own. The
// sound is held back until the frames of its time are written, so that a
// part ends its sound where its frames end and the next part's sound starts
// with its first frame, as the sound of one whole file would play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "export/avi/PixelView.h"
#include "export/avi/TAviFileHandle.h"

namespace exporting {

// The extension of every part file.
inline constexpr const char* kAviExtension = ".avi";

// 460,800 units of 4096 bytes: parts stay well inside what every file system
// the output may land on can hold.
inline constexpr uint64_t kAviPartCapBytes = 1'887'436'800;

// Asked when a part file of that path already exists: true replaces it.
using OverwriteQuestion = std::function<bool(const std::string& path)>;

// True when the path is free to be written: it did not exist, or the
// question allowed replacing it and it is gone.
bool clearForWriting(const std::string& path, const OverwriteQuestion& ask);

struct AviExportSettings {
    AviVideoFormat video;
    std::optional<WaveFormatEx> audio;  // decided before the first part; none: video only
    uint64_t partCapBytes = kAviPartCapBytes;
};

enum class AviWriteResult {
    written,
    refused,   // the file or the chunk could not be written
    declined,  // the operator kept an existing part file; the export ends
};

class AviPartWriter {
public:
    // basePath is the output name without ".avi".
    AviPartWriter(std::string basePath, AviExportSettings settings, OverwriteQuestion ask);
    ~AviPartWriter();
    AviPartWriter(const AviPartWriter&) = delete;
    AviPartWriter& operator=(const AviPartWriter&) = delete;

    // Creates (or replaces) <base>.avi; asking before <base>.avi itself is
    // replaced is the caller's part. False when it cannot be made.
    bool open();

    // Frame positions count from the start of the export, and in each later
    // part from that part's first frame. The sound held back that plays
    // before the frame's time goes into the part before the frame does.
    AviWriteResult writeFrame(int32_t position, const PixelView& picture);
    // Sound that follows the sound given before; the export's sound starts
    // with its first frame. Refused at once when the export has no sound.
    AviWriteResult writeAudio(std::span<const uint8_t> bytes);
    // Mu-law silence of that many samples after the sound given before.
    AviWriteResult writeSilence(int64_t samples);
    // Sound that plays from the time of the frame at the export position:
    // silence fills the sound given before up to that time (where the sound
    // of lost pictures is missing), and sound that already reaches past it
    // goes on from its end.
    AviWriteResult writeAudioFrom(int32_t position, std::span<const uint8_t> bytes);
    // Writes the sound held back and closes the current part; the files stay.
    void close();

    // Closes the export and removes every file it wrote.
    void removeFiles();

    // -1 while the export is one file, else the number of the current part.
    int partNumber() const { return partNumber_; }
    std::string currentPath() const;

private:
    std::string pathOfPart(int number) const;
    void closePart();
    // Makes room for a chunk of this size after this many empty chunks.
    AviWriteResult roomFor(size_t chunkBytes, int64_t emptyChunks);
    AviWriteResult nextPart();
    int64_t emptyChunksBefore(int32_t position) const;

    uint16_t blockAlign() const;  // bytes a sample of every channel
    // The sample of the export's sound that plays with the frame at the
    // export position.
    int64_t sampleAt(int64_t position) const;
    int64_t heldSamples() const;
    // Holds the bytes back; beyond what any block or group gives at once,
    // the oldest go into the part now.
    AviWriteResult hold(std::span<const uint8_t> bytes);
    AviWriteResult holdSilence(int64_t samples);
    // Writes up to that many bytes of the sound held back into the part;
    // mayStartPart: a part they would carry past the cap gives way to the
    // next one first.
    AviWriteResult writeHeldBytes(size_t bytes, bool mayStartPart);
    // Refused when a chunk of the sound held back was refused since the
    // last report.
    AviWriteResult soundReport();

    std::string basePath_;
    AviExportSettings settings_;
    OverwriteQuestion ask_;
    TAviFileHandle* file_ = nullptr;
    int partNumber_ = -1;
    std::optional<int64_t> partOrigin_;  // the export position that is the part's frame 0
    int64_t soundWritten_ = 0;           // samples of the export's sound the parts hold
    std::vector<uint8_t> held_;          // the sound after them, from heldFrom_ on
    size_t heldFrom_ = 0;
    bool soundRefused_ = false;
};

}  // namespace exporting
