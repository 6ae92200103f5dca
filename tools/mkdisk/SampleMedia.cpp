// Recordings spread over three days, each type twice, full-size (720 x 576
// and 720 x 480: four cameras in the quarters, as quad recorders record them)
// and quarter-size (352 x 288) pictures at several rates, most with sound
// (each of those at a rate the recorders' interval tables hold and long
// enough for its times to show its pace), one
// running past midnight, one from an in-vehicle recorder whose pictures
// carry the journey's GPS fixes and vehicle signals, one made through an
// outside multiplexer of nine cameras, and one of MPEG-4 groups. Recording
// files of plain pictures, of an NVR's cameras, and of formats 2 and 3 with
// their sound at both rates. Beside them a 5802 disk of sixteen titled
// cameras and a wide disk of eight named ones.
#include "tools/mkdisk/SampleMedia.h"

#include <filesystem>

#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "tools/mpeg4fixtures/Mpeg4Recording.h"

namespace mkdisk {
namespace {

using mediawriter::Recording;
using mediawriter::RecordingType;

constexpr uint8_t kQuadFormat = 1;

Recording recording(RecordingType type, TRecTime start, uint32_t pictures, uint16_t width, uint16_t height,
                    uint32_t fps, bool audio, uint8_t channel) {
    Recording r;
    r.type = type;
    r.start = start;
    r.pictures = pictures;
    r.width = width;
    r.height = height;
    r.fps = fps;
    r.audio = audio;
    r.channel = channel;
    r.recordFormat = width == 720 ? kQuadFormat : 0;
    return r;
}

// TRecTime fields: Year, Day, Month, Minute, Hour, type byte, Second.
TRecTime at(uint8_t day, uint8_t hour, uint8_t minute, uint8_t second) {
    return {2006, day, 3, minute, hour, 0, second};
}

}  // namespace

// Twelve seconds through Taipei heading north-east at 36.5 km/h, engine
// running and dipped beam on, with the indicators and the brake at work.
Recording sampleJourney() {
    Recording r = recording(RecordingType::Manual, at(9, 8, 30, 0), 60, 720, 576, 5, true, 1);
    mediawriter::GpsTrack track;
    track.kind = mediawriter::GpsPayloadKind::Record;
    track.start = {
        .latitudeDegrees = 25,
        .latitudeMinutes = 3,
        .latitudeFraction = 412,
        .longitudeDegrees = 121,
        .longitudeMinutes = 30,
        .longitudeFraction = 5000,
        .speedKmPerHour = 36.5,
        .rpm = 2100,
        .signals50 = 0x40,
        .signals51 = 0x08,
        .vehicleId = "QL-7781",
        .driverId = "D-0042",
    };
    track.latitudeStepPerSecond = 40;
    track.longitudeStepPerSecond = 55;
    track.signalsBySecond = {0, 4, 4, 0, 1, 1, 8, 8, 2, 0, 0, 1};
    r.gps = track;
    return r;
}

Recording sampleMultiplexed() {
    constexpr uint8_t kNineCameraMultiplexer = 2;
    Recording r = recording(RecordingType::RecIn, at(9, 14, 10, 0), 300, 720, 288, 25, false, 1);
    r.muxType = kNineCameraMultiplexer;
    r.recordFormat = 0;  // one camera a picture, not the quarters of a quad recorder
    return r;
}

Recording sampleMpeg4Recording() {
    return mpeg4fixtures::mpeg4Recording({.type = RecordingType::AlarmMotion,
                                          .start = at(9, 16, 15, 0),
                                          .groups = 8,
                                          .framesPerGroup = 25,
                                          .framesPerSecond = 25,
                                          .audio = true,
                                          .quantizer = 5});
}

Recording sampleFourPictureRecording() {
    Recording r = recording(RecordingType::Manual, at(8, 9, 0, 0), 60, 720, 480, 10, true, 1);
    r.recordFormat = 3;
    r.audioRateCode = 2;
    r.picturesPerBlock = 20;
    return r;
}

Recording sampleFormat2Recording() {
    Recording r = recording(RecordingType::AlarmMotion, at(8, 9, 15, 0), 60, 352, 288, 10, true, 2);
    r.recordFormat = 2;
    r.picturesPerBlock = 20;
    return r;
}

void writeSampleDisk(const std::string& path) {
    mediawriter::DefaultDiskWriter disk(path);
    const Recording recordings[] = {
        recording(RecordingType::Manual, at(7, 9, 5, 3), 90, 720, 576, 25, true, 1),
        recording(RecordingType::AlarmMotion, at(7, 9, 12, 40), 60, 352, 288, 10, true, 2),
        recording(RecordingType::RecIn, at(7, 10, 1, 15), 75, 720, 576, 25, false, 3),
        recording(RecordingType::Timer, at(7, 11, 30, 0), 120, 352, 288, 25, true, 4),
        recording(RecordingType::Manual, at(8, 8, 0, 0), 90, 720, 480, 30, true, 1),
        recording(RecordingType::AlarmMotion, at(8, 8, 45, 30), 80, 720, 576, 12, false, 2),
        recording(RecordingType::RecIn, at(8, 13, 20, 10), 100, 352, 288, 25, true, 3),
        recording(RecordingType::Timer, at(8, 23, 59, 50), 150, 720, 576, 5, true, 4),
        sampleJourney(),
        sampleMultiplexed(),
        sampleMpeg4Recording(),
    };
    for (const auto& r : recordings) disk.area1().addRecording(r);
    disk.finish();
}

void writeSampleRecordingFiles(const std::string& folder) {
    mediawriter::writeVodFile(folder + "/20060307_140000.VOD",
                              recording(RecordingType::Manual, at(7, 14, 0, 0), 100, 720, 576, 25, true, 1));
    mediawriter::writeVodFile(folder + "/20060307_151500.VOD",
                              recording(RecordingType::AlarmMotion, at(7, 15, 15, 0), 60, 352, 288, 10, true, 2));
    Recording wide = recording(RecordingType::Timer, at(8, 17, 0, 0), 96, 360, 288, 6, true, 1);
    wide.channelMask = 0x0F;
    mediawriter::writeVodFile(folder + "/20060308_170000.VOD", wide, {.nvr = true});
    mediawriter::writeVodFile(folder + "/20060308_090000.VOD", sampleFourPictureRecording());
    mediawriter::writeVodFile(folder + "/20060308_091500.VOD", sampleFormat2Recording());
}

// Two recordings of sixteen cameras, the second with a motion alarm.
void writeSample5802Disk(const std::string& path) {
    mediawriter::Disk5802Writer disk(path);
    mediawriter::Stream5802Writer streams(disk.image());
    disk.finish();
    mediawriter::StreamRecording5802 recording;
    recording.start = {6, 3, 9, 0, 14, 20, 0, 0};
    recording.headers = 12;
    recording.channels = 16;
    recording.titles = {"LOBBY", "ENTRANCE", "GATE 1", "GATE 2", "PARKING", "STAIRS",   "HALL", "OFFICE",
                        "STORE", "LOADING",  "YARD",   "ROOF",   "LIFT",    "CORRIDOR", "DESK", "BACK DOOR"};
    streams.addRecording(recording);
    recording.start = {6, 3, 9, 0, 15, 0, 0, 0};
    recording.alarms = {{.firstHeader = 3, .headers = 4, .event = 3, .channel = 5}};
    streams.skipSectors(4096);
    streams.addRecording(recording);
    streams.finish();
}

// Eight cameras in turn, two with names shorter than their eight bytes.
void writeSampleWideDisk(const std::string& path) {
    mediawriter::WideDiskWriter disk(path);
    Recording r = recording(RecordingType::Manual, at(9, 16, 40, 0), 480, 720, 288, 8, true, 1);
    r.recordFormat = 0;  // each picture one camera's
    r.channelMask = 0xFF;
    r.channelNames = {"GATE", "", "YARD", "", "DOCK 3", "", "", ""};
    disk.addRecording(r);
    disk.finish();
}

void writeSampleMedia(const std::string& folder) {
    writeSampleDisk(folder + "/disk0.img");
    writeSample5802Disk(folder + "/disk5802.img");
    writeSampleWideDisk(folder + "/diskwide.img");
    const std::string vod = folder + "/vod";
    std::filesystem::create_directories(vod);
    writeSampleRecordingFiles(vod);
}

}  // namespace mkdisk
