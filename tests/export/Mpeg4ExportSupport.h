// What the tests of the MPEG-4 exporters share: recordings of a few short
// groups of xvidcore-made frames on a disk image or in a recording file,
// the job over them, groups spoiled on purpose, the outside view of a
// group (its frames as ffmpeg decodes them and its sound as stored), and
// the judge of a written picture against its composition by hand.
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/ExportJob.h"
#include "tests/export/WorkerTestSupport.h"
#include "tools/mediawriter/Recording.h"

namespace gopstest {

enum class Where { Disk, File };

// The recording's first group starts at 11:30:05 on 14 June 2009.
inline constexpr const char* kMonthFirstTime = "06/14/2009  11:30:05";
inline constexpr const char* kDayFirstTime = "14/06/2009  11:30:05";
// Where the time text lies.
inline const QRect kStampArea(0, 0, 176, 16);

struct GroupsShape {
    int width = 720;
    int height = 480;
    uint8_t framesPerSecond = 15;
    int groups = 3;
    int framesPerGroup = 3;
    uint32_t groupsPerBlock = 2;
    bool audio = true;
};

mediawriter::Recording groupRecording(const GroupsShape& shape);

// Group g spoiled so that no reader takes it, or given another rate byte.
void breakGroup(mediawriter::Recording& recording, size_t g);
void setGroupRate(mediawriter::Recording& recording, size_t g, uint8_t framesPerSecond);

// The recording written where asked; the disk is drive 0 while it lives.
struct GroupSource {
    std::optional<workertest::DiskRecording> disk;
    std::optional<workertest::FileRecording> file;

    const mediawriter::WrittenRecording& written() const { return disk ? disk->written : file->written; }
};
GroupSource writeGroups(const ScratchDir& scratch, const mediawriter::Recording& recording, Where where);

// Every group of the recording, all cameras, no time stamp.
exporting::ExportJob groupsJob(const GroupSource& source, exporting::ExportKind kind, const std::string& folder,
                               const std::string& prefix);

// The sound of the group as stored; empty when it has none.
std::vector<uint8_t> groupAudio(const std::vector<uint8_t>& group);
// Frames 1 to N of the group as ffmpeg decodes its entries.
std::vector<QImage> groupFrames(const std::vector<uint8_t>& group, int width, int height);

// A part of the picture scaled as a stretching copy does.
QImage scaledPart(const QImage& picture, QRect part, QSize to);
// The picture with the time text drawn in its corner.
QImage stamped(QImage picture, const char* text);

// The written picture, over the area (all of it when empty), is the expected
// composition and clearly not the wrong one.
void expectComposedAs(const QImage& written, const QImage& expected, const QImage& wrong, QRect area);

}  // namespace gopstest
