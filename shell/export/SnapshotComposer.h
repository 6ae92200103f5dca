// The picture a snapshot saves, composed afresh for the recording's format
// and the chosen camera: which source (the record decoded, one of its four
// pictures, the display's channel or split bitmap, the MPEG-4 frame) is
// cropped into which part of a work picture, at what size the work picture
// is saved, and which texts go over it. The cases are rows of tables; the
// composition runs them on QImages.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "export/SnapshotJpeg.h"
#include "telemetry/SnapshotOverlay.h"

namespace shell {

// What decides the composition, besides how the family's pictures hold its
// cameras: the view and the picture read.
struct ShotChoice {
    uint32_t muxType = 0;
    int selChannel = 0;  // 0 all cameras, 1..16 one
    int recordFormat = 0;
    int pictureModeFlag = 0;
    int sizeCode = -1;           // none after an MPEG-4 record read
    uint8_t splitLayout = 0;     // picture byte 48 (record format 4)
    QSize mpeg4Frame{};            // the MPEG-4 block's width and height
};

enum class ShotSource {
    Record,         // the picture record decoded; picture 1..4 of a four-picture record, 0 as stored
    ChannelBitmap,  // the display's bitmap of camera index + 1
    SplitBitmap,    // the display's split view
    Mpeg4Frame,     // the frame the display decoded last
};

struct ShotCopy {
    ShotSource source = ShotSource::Record;
    int index = 0;  // the picture of a record, or the channel bitmap's index
    // The source rectangle; none: the whole source below its first cutTop rows.
    std::optional<QRect> from{};
    int cutTop = 0;
    QRect to{};  // in the work picture
};

enum class ShotText {
    TimeStamp,   // the time label's text, when the overlay is on
    Titles5802,  // the time and the sixteen camera titles, when the overlay is on
};

struct ShotPlan {
    QSize work{};  // empty: nothing is composed and the record is saved as read
    std::vector<ShotCopy> copies{};
    QSize output{};  // the work picture scaled to this size is saved
    ShotText text = ShotText::TimeStamp;
    bool overlay = false;  // the signal icons and GPS lines, when the overlay is on
    exporting::SnapshotLead lead = exporting::SnapshotLead::Recorded;
};

// The plans by how a family's pictures hold its cameras (its export row
// names its own), as the previews'; none: the recording's format makes no
// snapshot at all.
std::optional<ShotPlan> planMultiplexedSnapshot(const ShotChoice& choice);
std::optional<ShotPlan> planWideSnapshot(const ShotChoice& choice);
std::optional<ShotPlan> planStreamSnapshot(const ShotChoice& choice);

// The pictures a plan may draw from.
struct ShotSources {
    // Picture k of the record (0 as stored, 1..4 a four-picture record's camera); null when it cannot be decoded.
    std::function<QImage(int picture)> record{};
    const std::array<QImage, 16>* channelBitmaps = nullptr;
    const QImage* splitBitmap = nullptr;
    QImage mpeg4Frame{};  // top-down
};

struct ShotTexts {
    bool osdOn = false;
    QString timeText{};                          // the time label's caption
    const std::array<QString, 16>* titles = nullptr;  // the 5802 camera titles
    telemetry::SnapshotOverlayState overlay{};
    QFont font{};
};

// The composed picture at the plan's output size; null when the plan
// composes nothing.
QImage composeSnapshot(const ShotPlan& plan, const ShotSources& sources, const ShotTexts& texts);

// The snapshot's default name: date and time of the record's time and the
// number n with three digits (ShotNumber, a 999 standing for 1), e.g.
// 20071225_235905_007. Empty when the record is too short to hold its time.
QString snapshotDefaultName(std::span<const uint8_t> record, int32_t number);
// The number a snapshot named by ShotNumber takes: 999 is never used.
int32_t snapshotNumber(int32_t shotNumber);
// The chosen name with ".jpg" unless its fourth character from the end is a point.
QString snapshotFileName(const QString& chosen);

// The face of the texts drawn into saved pictures.
QFont savedPictureFont();

}  // namespace shell
