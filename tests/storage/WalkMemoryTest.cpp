// The 5802 library's memory on a chain far longer than the caller's table:
// the heap it takes during the call stays under a bound set by the room it
// was given, however many recordings and headers the disk holds. The heap is
// counted by the heap meter's operator new, so the test is a program alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/gorsel/Gorsel.h"
#include "tests/storage/ScratchDir.h"
#include "tools/heapmeter/HeapMeter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"

namespace {

constexpr uint32_t kRecordings = 30000;
constexpr unsigned int kRowRoom = 100 * 184;
constexpr unsigned int kAlarmRoom = 100 * 40;

// Two one-sector headers per recording, an alarm on the first, and a gap of
// unwritten sectors after each: 60,000 headers over 100 MB of sparse image.
void writeLongChain(const std::string& path) {
    mediawriter::Disk5802Options options;
    options.sizeBytes = 128ull << 20;
    mediawriter::Disk5802Writer disk(path, options);
    disk.finish();
    mediawriter::Stream5802Writer stream(disk.image());
    mediawriter::StreamRecording5802 r;
    r.headers = 2;
    r.pictures = false;
    r.audio = false;
    r.alarms = {{.firstHeader = 0, .headers = 1, .event = 3, .channel = 2}};
    for (uint32_t k = 0; k < kRecordings; ++k) {
        stream.addRecording(r);
        stream.skipSectors(5);
    }
    stream.finish();
}

TEST(Gorsel, HeapDuringTheWalkIsBoundedByTheRoomNotByTheChain) {
    ScratchDir dir;
    const std::string image = dir.file("long5802.img");
    writeLongChain(image);
    DriveList drives(image);
    std::vector<uint8_t> rows(kRowRoom), alarms(kAlarmRoom);
    unsigned int rowBytes = kRowRoom, alarmBytes = kAlarmRoom;
    const size_t before = heapmeter::bytesInUse();
    heapmeter::resetPeak();
    const int result = GetQuillonListFrom5802(0, rows.data(), &rowBytes, alarms.data(), &alarmBytes, 1, 0);
    const size_t taken = heapmeter::peakBytes() - before;

    EXPECT_EQ(result, 1);
    EXPECT_EQ(rowBytes, kRowRoom);
    EXPECT_EQ(alarmBytes, kAlarmRoom);
    // Room for the kept rows and alarms as the walk builds them, its 1 MB run
    // of sectors, and a little for its own state.
    EXPECT_LT(taken, 2 * (kRowRoom + kAlarmRoom) + (1u << 20) + (64u << 10)) << taken << " bytes";
}

}  // namespace
