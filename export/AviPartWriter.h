// An AVI export as a run of part files. The export starts as <base>.avi; when
// the next chunk would carry a part past its size cap, the part is closed,
// the first one renamed <base>_0.avi, and the export goes on in <base>_1.avi,
// <base>_2.avi, ... Every part has the same streams, its own key frame at its
// start, and frame and sound positions from 0, so each plays on its own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "export/PixelView.h"
#include "export/TAviFileHandle.h"

namespace exporting {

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
    // part from that part's first frame.
    AviWriteResult writeFrame(int32_t position, const PixelView& picture);
    AviWriteResult writeAudio(std::span<const uint8_t> bytes);

    // Closes the current part; the files stay.
    void close();

    // Closes the export and removes every file it wrote.
    void removeFiles();

    // -1 while the export is one file, else the number of the current part.
    int partNumber() const { return partNumber_; }
    std::string currentPath() const;

private:
    std::string pathOfPart(int number) const;
    // Makes room for a chunk of this size after this many empty chunks.
    AviWriteResult roomFor(size_t chunkBytes, int64_t emptyChunks);
    AviWriteResult nextPart();
    int64_t emptyChunksBefore(int32_t position) const;

    std::string basePath_;
    AviExportSettings settings_;
    OverwriteQuestion ask_;
    TAviFileHandle* file_ = nullptr;
    int partNumber_ = -1;
    std::optional<int64_t> partOrigin_;  // the export position that is the part's frame 0
};

}  // namespace exporting
