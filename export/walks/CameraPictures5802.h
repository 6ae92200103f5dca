// The chosen camera's pictures of a range of a 5802 recording as the 5802
// walk hands them to every sink: one walk along the range's stream headers, and one
// computation of where each picture goes in either output. A picture's AVI
// frame follows from its header's place in the range, 13 frames a header and
// the picture at the header's last; its JPEG number counts the camera's
// pictures of the range before it. A picture that is lost (its sectors
// refused or holding no picture record of a possible length, or its
// address past every drive) keeps its place in both, and so do the headers
// lost, one number each; a header without a picture of the camera, or whose
// picture does not decode, takes no number.
#pragma once

#include <cstdint>
#include <optional>

#include "export/walks/StreamChain5802.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/records/IndexRecords.h"

namespace exporting {

class ExportReader;
class ExportRun;
class RangeTally;
class RangeWalk;

inline constexpr int64_t kFramesPerStreamHeader = 13;

struct PicturePlace5802 {
    int64_t frame;   // of the AVI
    int64_t number;  // of the JPEG file
};

class CameraPictures5802 {
public:
    class Visitor {
    public:
        virtual ~Visitor() = default;
        // Each header of the range in turn, read at the sector, before its
        // picture: its first frame, and whether headers right before it
        // were lost.
        virtual void header(const TBlockHeader5802& /*header*/, uint32_t /*sector*/, int64_t /*firstFrame*/,
                            bool /*afterLoss*/) {}
        // The camera's picture of the header, just read into the reader,
        // and its size code; false when it does not decode: it is then left
        // out and takes no number.
        virtual bool picture(const PicturePlace5802& place, int sizeCode, uint32_t sector) = 0;
    };

    // The first picture of the camera that reads, and the range's first header.
    struct FirstPicture {
        int sizeCode;
        TBlockHeader5802 rangeStart;
    };

    // The range of the job on the entry's recording, the job's camera.
    CameraPictures5802(RangeWalk& rangeWalk, const TEntryRow5802& entry);

    // Looks along the range for the first picture of the camera that reads,
    // which is left in the reader; nothing is traced or counted. None when
    // no picture of it reads, or when the operator cancelled.
    std::optional<FirstPicture> firstReadable();

    // Walks the range: the headers lost are traced and counted, and so are
    // the camera's pictures that are lost and a stream that goes on past
    // the end of the drive or image. False when the operator cancelled.
    bool walk(Visitor& visitor);

private:
    // The camera's picture of a header, read into the reader.
    struct CameraPicture {
        bool listed = false;             // the header lists one
        std::optional<uint32_t> sector;  // none: its item names no sector of any drive
        int sizeCode = -1;               // -1: it cannot be read
    };

    StreamChain5802 chain() const;
    CameraPicture read(const TBlockHeader5802& header);
    void takePicture(const StreamChain5802& chain, int64_t firstFrame, Visitor& visitor);

    ExportRun& run_;
    ExportReader& reader_;
    RangeTally& tally_;
    const TEntryRow5802& entry_;
    int camera_;
    uint32_t firstIndex_;
    std::optional<uint32_t> lastIndex_;  // none for a range that ends before it starts
    int64_t number_ = 0;
};

}  // namespace exporting
