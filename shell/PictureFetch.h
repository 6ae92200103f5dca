// The live view's picture fetch: it owns the reading position of the
// pictures the main window shows. The export worker keeps a reading position
// of its own, so the two never move each other's block, picture or headers.
#pragma once

#include "storage/PictureReadState.h"

namespace shell {

class PictureFetch {
public:
    const PictureReadState& readState() const { return read_; }

    // A change of mode starts MPEG-4 decoding over at a group's first frame.
    void restartMpeg4Frames() { read_.Mpeg4WantedFrame = 0; }

private:
    PictureReadState read_;
};

}  // namespace shell
