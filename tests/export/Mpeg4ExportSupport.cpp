#include "tests/export/Mpeg4ExportSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "export/stages/PictureTimeStamp.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/Mpeg4Block.h"
#include "tests/export/ExportJudges.h"
#include "tools/mpeg4fixtures/Mpeg4Recording.h"

namespace gopstest {
namespace {

constexpr size_t kTagOffset = 0;
constexpr size_t kRateOffset = 21;

TMpeg4Block headerOf(const std::vector<uint8_t>& group) {
    const std::optional<TMpeg4Block> header = TMpeg4Block::read(group);
    if (!header) throw std::invalid_argument("no group header");
    return *header;
}

}  // namespace

mediawriter::Recording groupRecording(const GroupsShape& shape) {
    return mpeg4fixtures::mpeg4Recording({.start = {2009, 14, 6, 30, 11, 0, 5},
                                          .groups = shape.groups,
                                          .framesPerGroup = shape.framesPerGroup,
                                          .framesPerSecond = shape.framesPerSecond,
                                          .width = shape.width,
                                          .height = shape.height,
                                          .audio = shape.audio,
                                          .quantizer = 4,
                                          .groupsPerBlock = shape.groupsPerBlock});
}

void breakGroup(mediawriter::Recording& recording, size_t g) { recording.mpeg4Groups.at(g).at(kTagOffset) = 'X'; }

void setGroupRate(mediawriter::Recording& recording, size_t g, uint8_t framesPerSecond) {
    recording.mpeg4Groups.at(g).at(kRateOffset) = framesPerSecond;
}

GroupSource writeGroups(const ScratchDir& scratch, const mediawriter::Recording& recording, Where where) {
    GroupSource source;
    if (where == Where::Disk)
        source.disk = workertest::writeDiskRecording(scratch, recording);
    else
        source.file = workertest::writeFileRecording(scratch, recording);
    return source;
}

exporting::ExportJob groupsJob(const GroupSource& source, exporting::ExportKind kind, const std::string& folder,
                               const std::string& prefix) {
    exporting::ExportJob job = source.disk ? workertest::diskJob(*source.disk, kind, folder, prefix)
                                           : workertest::fileJob(*source.file, kind, folder, prefix);
    job.RecordFormat = records::kMpeg4RecordFormat;
    return job;
}

std::vector<uint8_t> groupAudio(const std::vector<uint8_t>& group) {
    const TMpeg4Block header = headerOf(group);
    if (header.AudioOffset == 0) return {};
    return {group.begin() + header.AudioOffset, group.begin() + header.AudioOffset + header.AudioLength};
}

std::vector<QImage> groupFrames(const std::vector<uint8_t>& group, int width, int height) {
    const TMpeg4Block header = headerOf(group);
    const ScratchDir scratch;
    const std::string stream = scratch.file("group.m4v");
    {
        std::ofstream out(stream, std::ios::binary);
        const uint32_t from = header.boundary(0), to = header.boundary(size_t(header.FrameCount) + 1);
        out.write(reinterpret_cast<const char*>(group.data() + from), std::streamsize(to - from));
    }
    std::vector<QImage> frames;
    for (const std::vector<uint8_t>& bgr : exporttest::decodeFrames(stream, width, height))
        frames.push_back(exporttest::imageOfBgr(bgr, width, height));
    return frames;
}

QImage scaledPart(const QImage& picture, QRect part, QSize to) {
    QImage out(to, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.drawImage(QRect(QPoint(0, 0), to), picture, part);
    return out;
}

QImage stamped(QImage picture, const char* text) {
    picture = picture.convertToFormat(QImage::Format_RGB32);
    exporting::drawPictureTime(picture, text);
    return picture;
}

void expectComposedAs(const QImage& written, const QImage& expected, const QImage& wrong, QRect area) {
    if (area.isEmpty()) area = written.rect();
    const auto part = [&](const QImage& picture) { return exporttest::bgrOf(picture.copy(area)); };
    const std::vector<uint8_t> got = part(written);
    const double right = exporttest::psnr(got, part(expected));
    const double other = exporttest::psnr(got, part(wrong));
    EXPECT_GT(right, 25.0);
    EXPECT_GT(right, other + 3.0) << "expected " << right << " dB, wrong " << other << " dB";
}

}  // namespace gopstest
