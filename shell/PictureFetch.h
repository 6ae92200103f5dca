// The live view's picture fetch: it owns the reading position of the
// pictures the main window shows and the position last fetched, runs the
// fetch that every change of the position bar asks for and the redraw of
// the picture area, reads and shows an entry's first picture for the row
// selections, and tells the single steps which picture each position shows
// (on 5802 disks its road steps along the stream). How a family's pictures
// are fetched is its road, filled in its own files (shell/families/) with the
// reads and steps offered here. It reaches the form only
// through its ports (PictureFetchPorts.h) and reads through the disk tool it
// is given, into the form's facts of the recording it shows; each picture it
// reads goes into a value of its own, which the views draw. The export
// worker keeps a reading position of its own, so the two never move each
// other's block, picture or headers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/PictureFetchPorts.h"
#include "shell/PicturePosition.h"
#include "shell/playback/PictureTimeline.h"
#include "shell/playback/StepMath.h"
#include "shell/source/SelectionFetch.h"
#include "shell/source/SelectionRules.h"
#include "storage/PictureReadState.h"

class TNoxTool;
struct TRecordingFacts;
struct TVodFileRow;

namespace shell {

class PictureFetch : public SelectionFetch {
public:
    PictureFetch(TNoxTool& tool, TRecordingFacts& facts, FetchSite& site, PositionBar& bar, FetchViews& views);

    const PictureReadState& readState() const { return read_; }
    uint32_t blockChannelLayout() const override;
    // The picture at CurPicAddr as it was read for the views, for the
    // snapshot; none when it could not be read. A JPEG picture's fields go
    // into the facts once more, as reading it again would leave them.
    std::optional<ShownPicture> shownPicture();

    // The picture at the bar's position is read and drawn.
    void fetch();
    // The picture at the position is drawn again; false when a fetch or
    // another redraw is running, which it then leaves alone.
    bool repaint();

    // --- The entry a row selection makes current -----------------------------------------
    // A family's read of an entry (shell/families/) takes its first block
    // header and first picture once, which decide the standard;
    // showEntryStart then draws the entry at the bar's first position, and
    // the fetches after it go on from there. The picture the read took is
    // drawn without being read again, in the split views of wide disks, NVR
    // files and 5802 disks too, whose other cells' pictures showEntryStart
    // reads.
    // Recording files: block 0 of the file, the file's road's way.
    EntryStart readFileEntry(const TVodFileRow& file) override;
    void showEntryStart() override;
    void startEntry() override;
    // The next fetch places its position inside the entry on show: the time
    // search's move after the selection of the row it found.
    void continueEntry();

    // --- Steps ---------------------------------------------------------------------------
    // Which picture a later fetch shows at each position of the entry on
    // show, placed as the fetch places it: the sector of the picture (of an
    // MPEG-4 recording, its group's; in the split views of wide items, those
    // of every camera's picture the fetch draws, or of the chosen camera's
    // alone), none where no picture is shown. It reads each block's header
    // once and draws nothing; it serves one step, as the entry on show stays.
    PictureAt pictureMap();
    // When the picture a play tick's fetch shows at each position of the
    // entry on show was recorded, placed as that fetch places it (one
    // camera's picture at a time in the split views): from the picture's own
    // record, or a wide block's item. It reads each block's header and each
    // picture's first sector once and draws nothing; it serves the ticks of
    // one playing of the entry. Nothing on roads whose ticks go by the
    // entry's duration.
    RecordedPictures recordedPictures();
    // Roads that step along a chain of stream headers (5802 disks): the
    // header next to the one on show in its chain, inside the entry, drawn;
    // the bar follows it without a fetch, the entry's first header at the
    // bar's first position. Nothing at either end, nor on other roads.
    void showNeighbourStreamHeader(bool forward);

    // --- What the families' roads work with ------------------------------------------------
    // Where the entry's blocks are read from.
    struct EntrySource {
        bool file = false;
        int drive = -1;
        std::string path = {};
        uint32_t base = 0;  // the entry's first sector on a disk, 0 in a file
        // A recording file's family; a disk's pictures go by the family recognition found.
        const storage::RecorderFamily* family = nullptr;
    };
    // Reads a wide-item block's header into the buffer; false when the entry holds no such block.
    using ReadWideBlock = std::function<bool(int32_t block, std::span<uint8_t> header)>;
    // How a later fetch reads the blocks of wide-item entries: the block of
    // the position whatever it holds, the blocks after it while the entry has them.
    struct WideBlockReads {
        ReadWideBlock own;
        ReadWideBlock later;
    };
    // The headers one look of playback at the positions reads (PictureFetchMaps.cpp).
    struct ScanHeaders;

    // What a road reads through and draws into: the disk tool, the facts of
    // the recording on show, the form, the bar, the views and the reading
    // position of the live view.
    TNoxTool& tool() { return tool_; }
    TRecordingFacts& facts() { return facts_; }
    FetchSite& site() { return site_; }
    PositionBar& bar() { return bar_; }
    FetchViews& views() { return views_; }
    PictureReadState& reading() { return read_; }
    // Roads that walk a chain of stream headers: where the header on show was
    // read, and the window the header search reads.
    uint32_t& streamHeaderSector() { return streamHeaderSector_; }
    std::span<uint8_t> headerSearchBuffer() { return HeaderSearchBuffer; }
    // True while the next fetch is the entry's first; a fetch that placed
    // its picture tells the position, from which the later ones go on.
    bool firstFetchOfEntry() const { return LastScrollPos == -1; }
    void fetchedAt(int position) { LastScrollPos = position; }

    // An entry its family's read makes current: the road its pictures take
    // and where its blocks are read; its sound starts with the first block a
    // fetch reaches.
    void enterEntry(const FetchRoad& road, const EntrySource& source);
    const EntrySource& entrySource() const { return entrySource_; }
    // The entry's first picture at CurPicAddr, kept for showEntryStart: a
    // JPEG picture read (its size code handed to the views), or an MPEG-4
    // group decoded, its sound handed on; its size code.
    int readFirstPicture();
    // The first picture a family read itself, kept for showEntryStart; its size code.
    int keepEntryPicture(const FetchedPicture& picture);

    // The table row of the list position on show.
    std::span<const uint8_t> entryRow(const std::vector<uint8_t>& table, size_t rowBytes) const;
    EntrySource diskSource() const;
    static EntrySource fileSource(const TVodFileRow& file, const FetchRoad& road);
    // The picture at the sector, read into a value of its own; while
    // showEntryStart draws, the entry's first picture comes from its read.
    FetchedPicture readPicture(const EntrySource& source, uint32_t sector, int channel = 0);
    bool readDefaultHeader(const EntrySource& source, int32_t block, std::span<uint8_t> header, TRecordingFacts& facts);
    // The block a later fetch places a position in, its header read: on a
    // disk a header that cannot be read gives way to the next block's, once.
    int32_t readLaterBlock(const EntrySource& source, int position, std::span<uint8_t> header, TRecordingFacts& facts);
    // Wide-item blocks: the first picture item of block 0 that is not marked
    // skip becomes CurPicAddr, which keeps its value when every item is.
    void takeWidePicture(uint32_t base);

    // A first fetch of plain blocks: the picture at the position, or past
    // blocks that cannot be read the first picture of the first one that
    // can, the bar following it; when no block can be read, the bar goes to
    // its end and nothing is drawn.
    void firstFetch(const EntrySource& source, int position);
    // A later fetch of plain blocks, the block's header read: the picture's
    // telemetry, its block's audio, and the picture drawn.
    void laterFetch(const EntrySource& source, int position);
    void drawPicture(const EntrySource& source);
    int drawDiskJpeg(const EntrySource& source);
    // The picture area as the form paints it before a view draws; once a redraw.
    void standardPainting();
    // A play tick draws the picture at the position alone: playback fills
    // the split view's cells picture by picture. Every other fetch (a drag,
    // a step, a key) draws every camera at the position.
    bool inPlayTick() const;
    // Each camera of the block (wide items of the layout) but the one at
    // CurPicture, at its picture nearest CurPicture; the caller then draws
    // the picture at the position, whose time the label keeps.
    void drawOtherChannels(const BlockLayout& layout, const EntrySource& source,
                           const std::function<void(const FetchedPicture& picture)>& draw);

    // The picture a later fetch places at the position of the block `own`
    // of plain blocks, whose header the scan reads once.
    std::optional<ShownPictures> blockPictureForStep(const EntrySource& source, int position, int32_t own,
                                                     ScanHeaders& scan);
    // Wide-item blocks: the pictures a position shows, past items marked skip.
    std::optional<ShownPictures> wideItemPictureForStep(const BlockLayout& layout, uint32_t base,
                                                        const WideBlockReads& reads, int position, ScanHeaders& scan);
    // The moment of the picture record at the sector, from its first sector; none when it holds no picture's time.
    std::optional<int64_t> recordMoment(const EntrySource& source, uint32_t sector, ScanHeaders& scan);
    // Wide-item blocks: the moment a position's picture was recorded, from its item.
    std::optional<RecordedPicture> recordedWideItem(const BlockLayout& layout, uint32_t base,
                                                    const WideBlockReads& reads, int position, ScanHeaders& scan);

    // The steps of the roads several families share: the entry's first
    // picture drawn as its read kept it (plain blocks), and whether a place a
    // picture was read from is the selected recording file's, or the disk
    // on show's.
    static void drawEntryPicture(PictureFetch& fetch, int position);
    static bool inSelectedFile(const PictureFetch& fetch, const Mpeg4GroupPlace& place);
    static bool onDiskOnShow(const PictureFetch& fetch, const Mpeg4GroupPlace& place);

private:
    static Mpeg4GroupPlace groupPlace(const EntrySource& source, uint32_t sector);
    // The MPEG-4 group at the sector, read into a value of its own for the live view's decoding.
    FetchedGroup readGroup(const EntrySource& source, uint32_t sector);
    int decodeGroup(const EntrySource& source);
    void takePictureFacts(const FetchedPicture& picture);
    void keepIfShown(const EntrySource& source, const FetchedPicture& picture);
    bool isShownPlace(const Mpeg4GroupPlace& place) const;
    // The blocks one camera's picture is looked for in.
    struct CameraWalk {
        const BlockLayout& layout;
        uint32_t base;
        const WideBlockReads& reads;
        size_t camera;  // 0..7
    };
    std::optional<uint32_t> cameraPictureUpTo(const CameraWalk& walk, int32_t block, ScanHeaders& scan);
    std::optional<uint32_t> cameraPictureFrom(const CameraWalk& walk, int32_t block, ScanHeaders& scan);
    // The position's picture among wide items, as a later fetch places it;
    // `header` then holds the header of the block it lies in.
    bool placeWideItem(const BlockLayout& layout, uint32_t base, const WideBlockReads& reads, int position,
                       ScanHeaders& scan, std::span<uint8_t> header, PicturePlace& place);
    // held: the MPEG-4 group's record when the live view's decoding holds it already.
    void telemetryStep(const EntrySource& source, std::span<const uint8_t> firstSector,
                       std::span<const uint8_t> held);
    void audioStep(const EntrySource& source);
    void drawMpeg4Frame(const EntrySource& source);

    TNoxTool& tool_;
    TRecordingFacts& facts_;
    FetchSite& site_;
    PositionBar& bar_;
    FetchViews& views_;
    PictureReadState read_;
    std::vector<uint8_t> HeaderSearchBuffer;  // the window the 5802 header search reads
    uint32_t streamHeaderSector_ = 0;         // where the stream header on show was read
    int32_t LastScrollPos = 0;    // position last fetched; -1: the next fetch is the entry's first
    int32_t LastAudioBlock = -1;  // block whose audio part was last started
    // The entry's first picture as its read left it, for showEntryStart.
    const FetchRoad* entryRoad_ = nullptr;  // none before the first entry's read
    EntrySource entrySource_;
    bool entryMpeg4_ = false;
    FetchedPicture entryPicture_;
    // What was read last at CurPicAddr for the views: a picture, and an MPEG-4 group.
    FetchedPicture shownPicture_;
    Mpeg4GroupPlace shownPicturePlace_;  // where shownPicture_ was read from
    FetchedGroup shownGroup_;
    bool drawingEntryStart_ = false;  // readPicture takes entryPicture_ instead of reading it again
    // Set while a fetch or a redraw runs; a redraw asked for meanwhile is refused.
    bool PictureFetchBusy = false;
    bool WMPaintBusy = false;
    bool standardPainted_ = false;
};

// How the pictures of one recorder family are fetched, drawn again, drawn at
// the entry's start after a row selection and placed for a step; each family
// fills its road in its own files (shell/families/). A recording with
// nothing to read has no road.
struct FetchRoad {
    // The storage description of the family: whether its pictures leave
    // their fields in the facts, and how a recording file's pictures are
    // read (a disk's go by the family recognition found).
    const storage::RecorderFamily* family;
    void (*fetch)(PictureFetch& fetch, int position);
    void (*repaint)(PictureFetch& fetch, int position);
    void (*showStart)(PictureFetch& fetch, int position);
    // None for a road whose steps walk a chain of headers instead.
    std::optional<ShownPictures> (*pictureForStep)(PictureFetch& fetch, int position, PictureFetch::ScanHeaders& scan);
    // When the picture a play tick shows at a position was recorded; none
    // for a road whose ticks go by the entry's duration.
    std::optional<RecordedPicture> (*recordedPicture)(PictureFetch& fetch, int position,
                                                       PictureFetch::ScanHeaders& scan);
    // Its pictures' moments name the second they were recorded in, not the millisecond.
    bool secondStamps;
    // The step to the neighbouring header of such a chain, drawn; none for
    // roads whose steps go from picture to picture.
    void (*showNeighbour)(PictureFetch& fetch, bool forward);
    // What a recording file's entry read takes beyond block 0's header and
    // its first picture item as plain blocks lay them out; none where that is all.
    void (*takeFileStart)(PictureFetch& fetch);
    // The size codes a recording file's first picture tells the standard
    // by, where they are its road's own (EntryStart::standardCase).
    std::optional<StandardCase> fileStandardCase;
    // Whether a place a picture was read from is the selected recording
    // file's, or the disk on show's.
    bool (*holdsShownPlace)(const PictureFetch& fetch, const Mpeg4GroupPlace& place);
};

}  // namespace shell
