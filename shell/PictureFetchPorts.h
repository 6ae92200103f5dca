// What the picture fetch reads and drives without knowing the form (besides
// the position bar, PositionBar.h): the views that draw into the picture area, and the rest of
// the viewer (the recording on show, read through the state of the concerns
// that own it, and where a picture's telemetry, its block's sound and its
// picture interval go). The main form implements them over its widgets
// (MarletFetchSite); tests over plain values.
#pragma once

#include <cstdint>
#include <span>

#include "shell/PositionBar.h"
#include "shell/state/MarletPlayback.h"
#include "shell/state/MarletPosition.h"
#include "shell/state/MarletSource.h"
#include "storage/Mpeg4FrameDecoder.h"
#include "storage/SharedRecord.h"

namespace shell {

// A picture record the fetch read into a value of its own: where it lies,
// the cell it goes to (1 to 8 of a split view, 1 to 16 of a 5802 stream
// header's; 0 for none), its bytes and its size code (-1: it could not be
// read or sized). The views draw it and never read the disk themselves, so a
// fetch reads each record once; the values it hands the record on to share it.
struct FetchedPicture {
    uint32_t sector = 0;
    int channel = 0;
    int sizeCode = -1;
    SharedRecord record;
};

// An MPEG-4 group the fetch hands the live view's decoding: where it lies and
// its record as the fetch read it. A group the decoding holds already is not
// read again, and its record stays empty; so does the record of a group
// that could not be read. A decoding that enters the group shares its record.
struct FetchedGroup {
    Mpeg4GroupPlace place;
    SharedRecord record;
};

// The picture on show as the fetch read it: its record and size code (-1
// for an MPEG-4 group, whose frame is the live view's). The record lasts
// until the next fetch.
struct ShownPicture {
    std::span<const uint8_t> record;
    int sizeCode = -1;
};

// How the pictures of a recorder family's recordings are fetched (PictureFetch.h).
struct FetchRoad;

// The picture views of the main form: each draws a picture the fetch read,
// leaves its size code as the form's PictureSizeCode and returns it (-1:
// nothing drawn).
class FetchViews {
public:
    virtual ~FetchViews() = default;
    // The standard painting: nothing drawn in the picture area.
    virtual void clearPictureArea() = 0;
    virtual int ShowDiskJpegChannel(const FetchedPicture& picture) = 0;
    // A plain recording file's picture; an NVR recording file's in the cell of its channel.
    virtual int ShowFileJpeg(const FetchedPicture& picture) = 0;
    virtual int ShowFileEightChannel(const FetchedPicture& picture) = 0;
    // Taken apart by the multiplexer shown; drawn whether it was read or not.
    virtual int ShowMuxPicture(const FetchedPicture& picture) = 0;
    virtual int ShowDiskEightChannel(const FetchedPicture& picture) = 0;
    // 5802 disks: the pictures of one stream header, in its order, drawn as one.
    virtual void ShowStreamPictures(std::span<const FetchedPicture> pictures) = 0;
    // The size code of a picture read that no view draws.
    virtual void takePictureSizeCode(int sizeCode) = 0;
    // Nothing of the recording can be read at the position: no picture
    // and no size code, and the time label says the data cannot be read.
    virtual void showUnreadable() = 0;
    // The group decoded by the live view's decoding up to its wanted frame;
    // a group it takes anew plays its sound.
    virtual int DecodeMpeg4Group(const FetchedGroup& group) = 0;
    // The frame the last decode left, drawn: a disk's, a recording file's.
    virtual void DrawMpeg4Channel() = 0;
    virtual void DrawMpeg4Picture() = 0;
    // The picture at the bar's position has been drawn whole: a redraw asked
    // for before it would draw the same.
    virtual void pictureDrawn() = 0;
};

class FetchSite {
public:
    virtual ~FetchSite() = default;
    // The road of the recording on show; none when there is nothing to read.
    virtual const FetchRoad* road() const = 0;
    // The road of a recording file, by its kind.
    virtual const FetchRoad& fileRoad(const TVodFileRow& file) const = 0;
    virtual const MarletSource& source() const = 0;
    virtual const MarletPosition& positionState() const = 0;
    virtual const MarletPlayback& playback() const = 0;
    // The multiplexer type the recording on show is taken apart with, 0 none.
    virtual uint32_t muxType() const = 0;
    // The camera the view shows alone (SelChannel): 1 to 16; 0 all of them.
    virtual int32_t chosenChannel() const = 0;
    // The play timer's interval for the pictures of the block read last;
    // on wide disks for the gap to the next picture.
    virtual void applyFrameInterval() = 0;
    virtual void applyWideInterval() = 0;
    // A picture's GPS and vehicle data, from its first sector.
    virtual void passPictureTelemetry(std::span<const uint8_t> firstSector) = 0;
    // An MPEG-4 block's text GPS part from its first byte, and its signal bits.
    virtual void passMpeg4GpsText(std::span<const uint8_t> gpsPart) = 0;
    virtual void ShowSignalIcons(uint8_t bits) = 0;
    // The group record the live view's MPEG-4 decoding read last.
    virtual std::span<const uint8_t> mpeg4BlockHeader() const = 0;
    // The record of the group that decoding holds at the place; empty when
    // it holds another or none.
    virtual std::span<const uint8_t> heldMpeg4Record(const Mpeg4GroupPlace& place) const = 0;
    // A block's audio part, played while playback runs forward at normal speed.
    virtual void PlayAudioBlock(std::span<const uint8_t> part) = 0;
    // 5802 playback at normal speed: the Play button's pause face, and a
    // redraw that draws the pictures of the next stream header.
    virtual void showNextStreamHeader() = 0;
};

}  // namespace shell
