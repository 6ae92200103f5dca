// The export side's channel-code reader. The export dialog's previews and the
// export worker each own one instance, with its own work picture and its own
// channel value, so the worker thread never samples a picture that the GUI
// thread fills for a preview. Both read with the export profile.
#pragma once

#include <QImage>
#include <utility>

namespace exporting {

class ExportMuxReader {
public:
    // The decoded picture that the next reading samples.
    void setWorkBitmap(QImage picture) { workBitmap_ = std::move(picture); }
    const QImage& workBitmap() const { return workBitmap_; }

    // 0-based channel of the last recognised code (-2 for a type 4 code that
    // names no camera); 0 until a reader stores one.
    int muxChannel() const { return muxChannel_; }

    // Runs the reader of muxType on the work picture. Returns 0 for type 0 and
    // -1 for a type below 0 or above 29, reading nothing; otherwise the channel
    // value the reader leaves, which is the previous one when the code names
    // no camera. The worker's callers use muxChannel() and may ignore it.
    int DecodeMuxChannel(int muxType);

private:
    QImage workBitmap_;
    int muxChannel_ = 0;
};

}  // namespace exporting
