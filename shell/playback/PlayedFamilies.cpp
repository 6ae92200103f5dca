// How playback moves through the recordings of each recorder family: the
// rows a family's description names, each picking the transport's
// operations for its recordings.
#include "shell/PicturePosition.h"
#include "shell/playback/Transport.h"

namespace shell {

// Recording files play their MPEG-4 recordings frame by frame.
const PlayedFamily PlayedFamilies::kRecordingFile{.startInterval = &frameInterval,
                                                  .startTimer = &Transport::startTimedTimer,
                                                  .paceTick = &Transport::keepTickInterval,
                                                  .advance = &Transport::advancePicturesOrFrames,
                                                  .step = &Transport::stepPictureOrFrame};
// NVR recording files: as other recording files, each camera in a cell of its own.
const PlayedFamily PlayedFamilies::kNvrFile{.picturesATick = kSplitChannels,
                                            .startInterval = &frameInterval,
                                            .startTimer = &Transport::startTimedTimer,
                                            .paceTick = &Transport::keepTickInterval,
                                            .advance = &Transport::advancePicturesOrFrames,
                                            .step = &Transport::stepPictureOrFrame};
const PlayedFamily PlayedFamilies::kDefaultDisk{.multiplexWarmUp = true,
                                                .startInterval = &frameInterval,
                                                .startTimer = &Transport::startTimedTimer,
                                                .paceTick = &Transport::keepTickInterval,
                                                .advance = &Transport::advancePicturesOrFrames,
                                                .step = &Transport::stepPictureOrFrame};
// Wide blocks step picture by picture, whatever their format, each camera in a cell of its own.
const PlayedFamily PlayedFamilies::kWideDisk{.wideIntervals = true,
                                             .picturesATick = kSplitChannels,
                                             .startInterval = &wideStartInterval,
                                             .startTimer = &Transport::startTimedTimer,
                                             .paceTick = &Transport::keepTickInterval,
                                             .advance = &Transport::advancePicturesOrFrames,
                                             .step = &Transport::stepPicture};
// A stream of headers: its first position is 1, its timer follows the speed,
// a step walks its chain of headers, and MPEG-4 pictures play by the time
// played as the JPEG ones do.
const PlayedFamily PlayedFamilies::k5802Disk{.firstPosition = 1,
                                             .startInterval = &streamStartInterval,
                                             .startTimer = &Transport::startStreamTimer,
                                             .paceTick = &Transport::followSpeedInterval,
                                             .advance = &Transport::timedTick,
                                             .step = &Transport::stepStreamHeader};

}  // namespace shell
