// The live view's picture fetch: it owns the reading position of the
// pictures the main window shows, runs the fetch that every change of the
// position scroll bar asks for and the redraw of the picture area, and reads
// an entry's first picture for the row selections. The export worker keeps a
// reading position of its own, so the two never move each other's block,
// picture or headers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "shell/PicturePosition.h"
#include "storage/PictureReadState.h"

class TMarlet;

namespace shell {

class PictureFetch {
public:
    explicit PictureFetch(TMarlet& form);

    const PictureReadState& readState() const { return read_; }
    // The channel layout of the current default-format block.
    uint32_t blockChannelLayout() const;
    bool fetchBusy() const { return PictureFetchBusy; }

    // The picture at the scroll bar's position is read and drawn.
    void fetch();
    // The picture at the position is drawn again; false when a fetch or
    // another redraw is running, which it then leaves alone.
    bool repaint();

    // --- An entry's first picture, for the row selections -----------------------------
    // BlockHeader := the default-format header at the sector; true when it is valid.
    bool readDiskHeader(int drive, uint32_t sector);
    // BlockHeader := block 0's header of the recording file and the 12 bytes behind it.
    void readFileHeader(const std::string& path);
    // Block 0's first picture: item 1 when item 0 is the audio part, else item 0.
    void takeFirstPicture(uint32_t base);
    // WideBlockHeader := the wide header at the sector.
    void readWideHeader(int drive, uint32_t sector);
    // The first picture item of block 0 that is not marked skip; CurPicAddr keeps
    // its value when every item is.
    void takeWidePicture(uint32_t base);
    // WideBlockHeader := block 0's header of an NVR recording file, and its
    // first picture item as takeWidePicture takes it.
    void takeNvrFilePicture(const std::string& path);
    // StreamBlockHeader := the stream header at the sector; the first picture's
    // address (the sector plus the s16 at byte 6) becomes CurPicAddr.
    uint32_t readStreamHeader(int drive, uint32_t sector);

private:
    // Where the entry's blocks are read from.
    struct EntrySource {
        bool file = false;
        int drive = -1;
        std::string path = {};
        uint32_t base = 0;  // the entry's first sector on a disk, 0 in a file
    };
    enum class Path { None, File, NvrFile, Default, Wide, Stream5802 };

    Path path() const;
    bool readDefaultHeader(const EntrySource& source, int32_t block);
    void firstFetch(const EntrySource& source, int position);
    void fetchFile(int position);
    void fetchDefault(int position);
    void fetchWide(int position);
    void firstWideFetch(std::span<const uint8_t> row, int position);
    // readBlock reads the header of a later block of the entry into
    // WideBlockHeader; false when the entry holds no such block.
    bool walkPastSkipItems(const BlockLayout& layout, const std::function<bool(int32_t block)>& readBlock);
    void fetchNvrFile(int position);
    bool readNvrFileHeader(const std::string& path, int32_t block);
    void drawNvrFilePicture();
    void fetch5802(int position);
    void laterFetch(const EntrySource& source, int position);
    void telemetryStep(const EntrySource& source, std::span<const uint8_t> firstSector);
    void audioStep(const EntrySource& source);
    void drawPicture(const EntrySource& source);
    void drawStreamPictures();
    void standardPainting();
    void repaintFile(int position);
    void repaintDefault(int position);
    void repaintWide(int position);
    void repaintNvrFile(int position);
    // Moves the scroll bar without fetching again.
    void placeScrollBar(int position);
    uint8_t readFlag() const;

    TMarlet& form_;
    PictureReadState read_;
    std::vector<uint8_t> HeaderSearchBuffer;  // the window the 5802 header search reads
    // Set while a fetch or a redraw runs; a redraw asked for meanwhile is refused.
    bool PictureFetchBusy = false;
    bool WMPaintBusy = false;
    bool standardPainted_ = false;
};

}  // namespace shell
