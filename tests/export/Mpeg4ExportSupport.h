// What the tests of the MPEG-4 exporters share: recordings of a few short
// groups of xvidcore-made frames on a disk image or in a recording file,
// the job over them, groups spoiled on purpose, and the outside view of a
// group: its frames as ffmpeg decodes them and its sound as stored.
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

// Blue, green, red of every pixel, rows from the top, as ffmpeg's bgr24.
std::vector<uint8_t> bgrOf(const QImage& picture);
QImage imageOfBgr(const std::vector<uint8_t>& bgr, int width, int height);
// A part of the picture scaled as a stretching copy does.
QImage scaledPart(const QImage& picture, QRect part, QSize to);

}  // namespace gopstest
