// How the live view fetches a 5802 disk's pictures: the stream header of a
// position found by its running number (or, played forward at normal speed,
// along the chain of headers), drawn with all its pictures; the step to the
// neighbouring header of the chain. Its ticks go by the entry's duration.
#include <QScopedValueRollback>

#include <algorithm>
#include <vector>

#include "shell/PictureFetch.h"
#include "shell/families/Disk5802Family.h"
#include "shell/families/Disk5802Rows.h"
#include "storage/DriveSectorReader.h"
#include "storage/RecorderFamily.h"
#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/records/IndexRecords.h"

namespace shell {
namespace {

// Forward play at normal speed walks the stream's chain to the header of the
// position; one further away than this is found by the header search.
constexpr int kLongestStreamWalk = 64;

// The pictures of a stream header: the items after the audio item while
// they are pictures, each with its sector (none when the item names no
// sector of any drive) and its channel.
template <class EachPicture>
void forEachStreamPicture(std::span<const uint8_t> bytes, EachPicture each) {
    const std::optional<TBlockHeader5802> header = TBlockHeader5802::read(bytes);
    if (!header) return;
    for (size_t k = 1; k < header->pictureItemsEnd(); ++k)
        each(header->itemSector(k), (header->Items[k].Channel & 0x0F) + 1);
}

// The bounds of the entry on show: its row, or on the alarm list the alarm
// record, whose first words are laid out as a row's.
std::optional<StreamBounds> streamBounds(PictureFetch& fetch) {
    const MarletSource& source = fetch.site().source();
    if (source.CurRecType == 1) {
        const std::span<const uint8_t> record = alarmRecord5802(fetch.tool(), source.CurEntry);
        if (record.empty()) return std::nullopt;
        return StreamBounds::fromRow5802(record.data());
    }
    const std::span<const uint8_t> row = fetch.entryRow(source.EntryTable5802, sizeof(TEntryRow5802));
    if (row.empty()) return std::nullopt;
    return StreamBounds::fromRow5802(row.data());
}

void drawStreamPictures(PictureFetch& fetch) {
    const PictureFetch::EntrySource source = fetch.diskSource();
    std::vector<FetchedPicture> pictures;
    forEachStreamPicture(fetch.reading().StreamBlockHeader, [&](std::optional<uint32_t> address, int channel) {
        pictures.push_back(address ? fetch.readPicture(source, *address, channel)
                                   : FetchedPicture{.sector = 0, .channel = channel, .sizeCode = -1, .record = {}});
    });
    fetch.views().ShowStreamPictures(pictures);
}

void drawStreamStart(PictureFetch& fetch, int) { drawStreamPictures(fetch); }

uint32_t shownPositionNumber(PictureFetch& fetch) {
    return TBlockHeader5802::read(fetch.reading().StreamBlockHeader).value_or(TBlockHeader5802{}).PositionNumber;
}

// The headers after the one on show along the entry's chain, up to the one
// of the running number; true when it is reached within a walk's length.
bool walkStream(PictureFetch& fetch, SectorReader& sectors, const StreamBounds& bounds, uint32_t wanted) {
    uint32_t& shownSector = fetch.streamHeaderSector();
    for (int step = 0; step < kLongestStreamWalk; ++step) {
        const uint32_t shown = shownPositionNumber(fetch);
        if (shown >= wanted) return shown == wanted;
        const std::optional<uint32_t> next =
            nextStreamHeader(sectors, fetch.reading().StreamBlockHeader, shownSector, bounds.LastSector);
        if (!next) return false;
        shownSector = *next;
    }
    return shownPositionNumber(fetch) == wanted;
}

// Played forward at normal speed the stream is walked along its chain to
// the header of the position, so that what is shown keeps to the
// recording's own pace; the redraw that the Play button's face asks for
// draws it. Any other move, and a walk that does not reach the header, finds
// the header of the position by its running number.
void fetch5802(PictureFetch& fetch, int position) {
    const bool first = fetch.firstFetchOfEntry();
    fetch.fetchedAt(position);
    const std::optional<StreamBounds> bounds = streamBounds(fetch);
    if (!bounds) return;
    const uint32_t index = StreamBar{*bounds, fetch.bar().minimum()}.headerIndex(position);
    // The selection read the entry's first header; a first fetch elsewhere finds its own.
    if (first && index == 0) return;
    const uint32_t wanted = bounds->FirstPosition + index;
    const MarletPlayback& playback = fetch.site().playback();
    DriveSectorReader sectors(fetch.tool(), fetch.site().source().CurDisk);
    if (playback.InTick == 1 && playback.PlaySpeed == 1 && playback.PlayDirection != -1 &&
        playback.SlowDirection != -1 && walkStream(fetch, sectors, *bounds, wanted)) {
        fetch.site().showNextStreamHeader();
        return;
    }
    const std::optional<uint32_t> found =
        seekStreamHeader(sectors, {fetch.headerSearchBuffer(), fetch.reading().StreamBlockHeader}, *bounds, index);
    // No header found: the one shown before belongs to another position.
    if (!found) {
        fetch.views().showUnreadable();
        return;
    }
    fetch.streamHeaderSector() = *found;
    drawStreamPictures(fetch);
}

void showNeighbourHeader(PictureFetch& fetch, bool forward) {
    const std::optional<StreamBounds> bounds = streamBounds(fetch);
    if (!bounds) return;
    DriveSectorReader sectors(fetch.tool(), fetch.site().source().CurDisk);
    const StreamSearchBuffers buffers{fetch.headerSearchBuffer(), fetch.reading().StreamBlockHeader};
    uint32_t& shownSector = fetch.streamHeaderSector();
    const std::optional<uint32_t> found =
        forward ? nextStreamHeader(sectors, buffers.StreamBlockHeader, shownSector, bounds->LastSector)
                : previousStreamHeader(sectors, buffers, shownSector, bounds->FirstSector);
    if (!found) return;
    shownSector = *found;
    PositionBar& bar = fetch.bar();
    const int64_t position = StreamBar{*bounds, bar.minimum()}.position(shownPositionNumber(fetch));
    bar.placeQuietly(int32_t(std::clamp<int64_t>(position, 0, INT32_MAX)));
    fetch.fetchedAt(bar.position());
    drawStreamPictures(fetch);
}

// The stream header the last fetch found stays; its pictures are drawn again.
void repaint5802(PictureFetch& fetch, int) {
    fetch.standardPainting();
    drawStreamPictures(fetch);
}

}  // namespace

const FetchRoad kDisk5802Road{.family = &storage::kDisk5802Family,
                              .fetch = &fetch5802,
                              .repaint = &repaint5802,
                              .showStart = &drawStreamStart,
                              .pictureForStep = nullptr,
                              .recordedPicture = nullptr,
                              .secondStamps = false,
                              .showNeighbour = &showNeighbourHeader,
                              .takeFileStart = nullptr,
                              .fileStandardCase = std::nullopt,
                              .holdsShownPlace = &PictureFetch::onDiskOnShow};

// The first picture's size code names the standard only; the size code of
// the picture on show stays as it is.
EntryStart readStreamEntry(PictureFetch& fetch, int drive, uint32_t sector) {
    PictureReadState& read = fetch.reading();
    fetch.tool().ReadSectorAt(read.StreamBlockHeader.data(), drive, sector, read.NotedSector);
    fetch.streamHeaderSector() = sector;
    const std::optional<TBlockHeader5802> header = TBlockHeader5802::read(read.StreamBlockHeader);
    const std::optional<uint32_t> first = header ? header->itemSector(1) : std::nullopt;
    read.CurPicAddr = first.value_or(sector);
    fetch.enterEntry(kDisk5802Road, PictureFetch::EntrySource{.drive = drive});
    const int sizeCode =
        fetch.keepEntryPicture(first ? fetch.readPicture(fetch.entrySource(), *first)
                                     : FetchedPicture{.sector = sector, .channel = 0, .sizeCode = -1, .record = {}});
    return {.firstSector = sector, .sizeCode = sizeCode};
}

}  // namespace shell
