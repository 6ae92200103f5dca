// How the live view fetches a plain recording file's pictures: the fetches
// and redraws of its blocks, and the pictures and moments its positions show
// for playback's steps and ticks. Its first picture is the one every
// recording file's read takes (PictureFetch::readFileEntry).
#include "shell/PictureFetch.h"
#include "shell/PictureFetchParts.h"
#include "shell/families/RecordingFileFamilies.h"
#include "storage/RecorderFamily.h"
#include "storage/RecordingFacts.h"

namespace shell {
namespace {

using EntrySource = PictureFetch::EntrySource;

EntrySource selectedFileSource(const TVodFileRow& file) { return PictureFetch::fileSource(file, kRecordingFileRoad); }

void fetchFile(PictureFetch& fetch, int position) {
    const TVodFileRow* file = fetch.site().source().selectedFile();
    if (!file) return;
    const EntrySource source = selectedFileSource(*file);
    if (fetch.firstFetchOfEntry()) {
        fetch.firstFetch(source, position);
        return;
    }
    PictureReadState& read = fetch.reading();
    read.CurBlock = fetch.readLaterBlock(source, position, read.BlockHeader, fetch.facts());
    fetch.laterFetch(source, position);
}

void repaintFile(PictureFetch& fetch, int position) {
    const TVodFileRow* file = fetch.site().source().selectedFile();
    if (!file) return;
    const EntrySource source = selectedFileSource(*file);
    PictureReadState& read = fetch.reading();
    read.CurBlock = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    read.BlockHeader.fill(0);
    fetch.readDefaultHeader(source, read.CurBlock, read.BlockHeader, fetch.facts());
    const PicturePlace place = placePicture(uint32_t(position), kDefaultBlocks, read.BlockHeader, 0, AudioRule::Apply);
    read.CurPicture = place.item;
    read.CurPicAddr = place.address;
    fetch.standardPainting();
    fetch.drawPicture(source);
}

// Positions whose block lies past the file's end show no picture.
std::optional<ShownPictures> filePictureForStep(PictureFetch& fetch, int position, PictureFetch::ScanHeaders& scan) {
    const TVodFileRow* file = fetch.site().source().selectedFile();
    if (!file) return std::nullopt;
    const int32_t own = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    if (uint64_t(own) * kFileBlockBytes >= file->FileSize) return std::nullopt;
    return fetch.blockPictureForStep(selectedFileSource(*file), position, own, scan);
}

// Plain pictures carry the second they were recorded in; a picture the
// steps place there whose record cannot be read has no moment.
std::optional<RecordedPicture> recordedFilePicture(PictureFetch& fetch, int position,
                                                   PictureFetch::ScanHeaders& scan) {
    const TVodFileRow* file = fetch.site().source().selectedFile();
    const std::optional<ShownPictures> shown = filePictureForStep(fetch, position, scan);
    if (!file || !shown || shown->empty()) return std::nullopt;
    const uint32_t sector = shown->front();
    return RecordedPicture{.sector = sector, .momentMs = fetch.recordMoment(selectedFileSource(*file), sector, scan)};
}

}  // namespace

const FetchRoad kRecordingFileRoad{.family = &storage::kRecordingFileFamily,
                                   .fetch = &fetchFile,
                                   .repaint = &repaintFile,
                                   .showStart = &PictureFetch::drawEntryPicture,
                                   .pictureForStep = &filePictureForStep,
                                   .recordedPicture = &recordedFilePicture,
                                   .secondStamps = true,
                                   .showNeighbour = nullptr,
                                   .takeFileStart = nullptr,
                                   .fileStandardCase = std::nullopt,
                                   .holdsShownPlace = &PictureFetch::inSelectedFile};

}  // namespace shell
