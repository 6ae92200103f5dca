// The fetch's road for each recorder family: how its pictures are fetched,
// drawn again, shown at an entry's start, placed for a step and timed for a
// play tick.
#include "shell/PictureFetch.h"
#include "storage/RecorderFamily.h"

namespace shell {

// Recording files: like the default disk road, this road draws an entry's start with
// drawEntryPicture and keeps secondStamps true. Like the NVR file road, it asks inSelectedFile
// whether it holds the shown place, where the three disk roads ask onDiskOnShow. Unlike the NVR
// file road, it takes no file start and leaves fileStandardCase unset.
const FetchRoad PictureFetch::kFileRoad{.family = &storage::kRecordingFileFamily,
                                        .fetch = &PictureFetch::fetchFile,
                                        .repaint = &PictureFetch::repaintFile,
                                        .showStart = &PictureFetch::drawEntryPicture,
                                        .pictureForStep = &PictureFetch::filePictureForStep,
                                        .recordedPicture = &PictureFetch::recordedFilePicture,
                                        .secondStamps = true,
                                        .showNeighbour = nullptr,
                                        .takeFileStart = nullptr,
                                        .fileStandardCase = std::nullopt,
                                        .holdsShownPlace = &PictureFetch::inSelectedFile};
// NVR recording files: of the five roads here, this is the only one that sets takeFileStart, and
// the only one whose fileStandardCase is given, as StandardCase::Wide. Its fetch, repaint, start,
// step placement and recorded picture are all members of its own. secondStamps is false, as on the
// wide and 5802 roads.
const FetchRoad PictureFetch::kNvrFileRoad{.family = &storage::kNvrFileFamily,
                                           .fetch = &PictureFetch::fetchNvrFile,
                                           .repaint = &PictureFetch::repaintNvrFile,
                                           .showStart = &PictureFetch::drawNvrFileStart,
                                           .pictureForStep = &PictureFetch::nvrFilePictureForStep,
                                           .recordedPicture = &PictureFetch::recordedNvrFilePicture,
                                           .secondStamps = false,
                                           .showNeighbour = nullptr,
                                           .takeFileStart = &PictureFetch::takeNvrFileStart,
                                           .fileStandardCase = StandardCase::Wide,
                                           .holdsShownPlace = &PictureFetch::inSelectedFile};
// Default disks: fetch, repaint and step placement have members of their own, while an entry's
// start is drawn by the same drawEntryPicture as on the plain file road. The recorded picture
// comes from recordedDiskPicture. onDiskOnShow decides holdsShownPlace here, as it does on the
// wide and 5802 roads.
const FetchRoad PictureFetch::kDefaultRoad{.family = &storage::kDefaultDiskFamily,
                                           .fetch = &PictureFetch::fetchDefault,
                                           .repaint = &PictureFetch::repaintDefault,
                                           .showStart = &PictureFetch::drawEntryPicture,
                                           .pictureForStep = &PictureFetch::defaultPictureForStep,
                                           .recordedPicture = &PictureFetch::recordedDiskPicture,
                                           .secondStamps = true,
                                           .showNeighbour = nullptr,
                                           .takeFileStart = nullptr,
                                           .fileStandardCase = std::nullopt,
                                           .holdsShownPlace = &PictureFetch::onDiskOnShow};
// Wide disks: drawWideStart draws an entry's start and widePictureForStep places a step among the
// block's wide items, whose skip items hold no picture. secondStamps is false here, so only the
// plain file road and the default disk road keep it true.
const FetchRoad PictureFetch::kWideRoad{.family = &storage::kWideDiskFamily,
                                        .fetch = &PictureFetch::fetchWide,
                                        .repaint = &PictureFetch::repaintWide,
                                        .showStart = &PictureFetch::drawWideStart,
                                        .pictureForStep = &PictureFetch::widePictureForStep,
                                        .recordedPicture = &PictureFetch::recordedWidePicture,
                                        .secondStamps = false,
                                        .showNeighbour = nullptr,
                                        .takeFileStart = nullptr,
                                        .fileStandardCase = std::nullopt,
                                        .holdsShownPlace = &PictureFetch::onDiskOnShow};
// 5802 disks: the only road whose pictureForStep and recordedPicture are null, so any caller of
// those members must test them before calling through them. It is also the only road with
// showNeighbour set, to showNeighbourHeader. drawStreamStart draws the start, the pictures of one
// stream header being drawn as one.
const FetchRoad PictureFetch::kStreamRoad{.family = &storage::kDisk5802Family,
                                          .fetch = &PictureFetch::fetch5802,
                                          .repaint = &PictureFetch::repaint5802,
                                          .showStart = &PictureFetch::drawStreamStart,
                                          .pictureForStep = nullptr,
                                          .recordedPicture = nullptr,
                                          .secondStamps = false,
                                          .showNeighbour = &PictureFetch::showNeighbourHeader,
                                          .takeFileStart = nullptr,
                                          .fileStandardCase = std::nullopt,
                                          .holdsShownPlace = &PictureFetch::onDiskOnShow};

}  // namespace shell
