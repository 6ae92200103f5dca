// The export dialog's previews: a scroll position of either end becomes a
// block, an item and its sector address, by the recording's kind (plain,
// multiplexed, wide, 5802, MPEG-4); the picture there is read, decoded and
// drawn into the end's preview, and its time shown. The ends are kept in
// order, and the range the worker takes is what the last previews left.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "display/Mpeg4DecodeContext.h"
#include "export/ExportJob.h"
#include "export/ExportMuxReader.h"
#include "shell/export/ExportRecording.h"
#include "shell/export/ExportSearch.h"
#include "shell/export/ExportSides.h"
#include "shell/state/MarletView.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4FrameDecoder.h"
#include "storage/PictureReadState.h"
#include "storage/RecordingFacts.h"
#include "storage/TNoxTool.h"

class QLabel;
class QWidget;

namespace shell {

class ExportPreviews;

// Where the previews read a family's recordings, as member operations of the
// previews: a disk's entry, or a recording file.
struct PreviewReads {
    // The entry's first sector, which block addresses count from.
    uint32_t (ExportPreviews::*entryBase)() const;
    bool (ExportPreviews::*blockHeader)(int32_t block);
    // The picture record at the sector into the stream; its size code, -1 when it cannot be read.
    int (ExportPreviews::*picture)(int disk, uint32_t sector, MemoryStream& stream);
    // Where the MPEG-4 group at the address lies; none without a recording to read.
    std::optional<Mpeg4GroupPlace> (ExportPreviews::*groupPlace)(uint32_t address) const;
};

class ExportPreviews final : private ExportRecording, public ExportSearch::Reader {
public:
    static const PreviewReads kDiskReads;
    static const PreviewReads kFileReads;

    struct Controls {
        ExportSideControls start;
        ExportSideControls end;
        // The captions over the two previews, greyed with the times while the overlay is on.
        QLabel* startCaption;
        QLabel* endCaption;
    };
    // view: the channel chosen and the time overlay switch; recordingFacts:
    // the recording on show, whose facts the previews start from.
    ExportPreviews(const ExportRecording& recording, const MarletView& view, const TRecordingFacts& recordingFacts,
                   Controls controls);

    // The end's bar has moved: the preview of its new position, the way the family follows it.
    void showPosition(ExportSide which);
    // The ways a family follows a bar: by block and item, plain or
    // multiplexed; by a 5802 stream's headers; by a wide-format entry's
    // items, searched for the chosen camera.
    void followBlockPosition(ExportSide which);
    void followStreamPosition(ExportSide which);
    void followWidePosition(ExportSide which);
    // The last sector of the wide entry's blocks present: its row's claim cut
    // back to what the recording's blocks reach. Read once.
    uint32_t wideLastSector();
    // 0 when the picture was read (drawn or not), -1 when it could not be read.
    int32_t PreviewPicture(QImage& image, int disk, int channel, uint32_t sector);
    int32_t PreviewPictureGop(QImage& image, int disk, std::span<const uint8_t> stream, uint32_t sector);

    const exporting::ExportRange& range() const { return range_; }
    int32_t MuxChannel() const { return muxReader_.muxChannel(); }

    int32_t StartSearchMoves = 0;
    int32_t EndSearchMoves = 0;
    int32_t FirstEndPreview5802 = 0;
    // The start previews of wide-format entries, one per channel.
    std::array<QImage, 8> WorkBitmaps;

    // The reader the searches by time go through.
    ExportSideState side(ExportSide which) override;
    void clearBlockHeader() override;
    bool readBlockHeader(int32_t block) override;
    uint32_t blockItemCount() const override;
    uint32_t itemAddressOf(int32_t block, uint32_t item) const override;
    int decodeMpeg4At(uint32_t address) override;
    std::span<const uint8_t> mpeg4BlockHeader() const override;
    void showGroup(ExportSide which) override;
    void greyWhileOverlayOn(QWidget* label) override;

private:
    void placeAtBar(ExportSideState& s);
    uint32_t entryBase() const;
    uint32_t diskEntryBase() const;
    uint32_t fileEntryBase() const;
    bool readDiskBlockHeader(int32_t block);
    bool readFileBlockHeader(int32_t block);
    int readDiskPicture(int disk, uint32_t sector, MemoryStream& stream);
    int readFilePicture(int disk, uint32_t sector, MemoryStream& stream);
    std::optional<Mpeg4GroupPlace> diskGroupPlace(uint32_t address) const;
    std::optional<Mpeg4GroupPlace> fileGroupPlace(uint32_t address) const;
    void plainPath(ExportSide which);
    void muxPath(ExportSide which);
    void path5802(ExportSide which);
    void widePath(ExportSide which);
    bool searchWideItem(ExportSide which, int32_t& block, int32_t& item);
    // Pulls the moved end back to the other end; true when it moved the bar
    // (whose own change then previewed the new position).
    bool keepInOrder(ExportSide which, int gap);
    void showPictureTime(ExportSide which, std::span<const uint8_t> record, bool mpeg4);
    bool readPreviewRecord(int disk, uint32_t sector, MemoryStream& stream, int& sizeCode);
    void drawPreview(ExportSide which);

    const MarletView& view_;
    Controls controls_;
    exporting::ExportRange range_;
    // The previews and searches read through a disk tool of their own over
    // the form's drives, with a position, headers, facts and an MPEG-4
    // decoding of their own (the facts start as the form's), so that nothing
    // they read reaches a buffer the form reads from; the channel-code reader
    // samples their pictures.
    TNoxTool tool_;
    PictureReadState read_;
    TRecordingFacts previewFacts_;
    display::Mpeg4DecodeContext mpeg4Decoding_;
    MemoryStream mpeg4Group_;  // the group record the previews read last
    exporting::ExportMuxReader muxReader_;
    std::vector<uint8_t> HeaderSearchBuffer;
    std::vector<uint8_t> lastRecord_;  // the picture record previewed last
    std::optional<uint32_t> wideLastSector_;
};

}  // namespace shell
