// The 5802 library's memory on a chain far longer than the caller's table:
// the heap it takes during the call stays under a bound set by the room it
// was given, however many recordings and headers the disk holds. The heap is
// measured by this program's own operator new, so the test runs alone.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/RawDrives.h"
#include "storage/gorsel/Gorsel.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"

namespace {

std::atomic<size_t> heapInUse{0};
std::atomic<size_t> heapPeak{0};

// Each block carries its size in front, so that a delete knows what it gives back.
constexpr size_t kSizeField = alignof(std::max_align_t);

void* allocate(size_t n) {
    auto* block = static_cast<unsigned char*>(std::malloc(n + kSizeField));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = n;
    const size_t now = heapInUse += n;
    size_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return block + kSizeField;
}

void release(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kSizeField;
    heapInUse -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

void* allocateOrThrow(size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t n) { return allocateOrThrow(n); }
void* operator new[](size_t n) { return allocateOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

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
    // The drive's read-ahead window belongs to the drive, not to the walk: let
    // it be made before the measure starts.
    std::vector<uint8_t> sector(512);
    platform::readDrive(0, 0, sector.data(), 512);
    platform::readDrive(0, 512, sector.data(), 512);

    std::vector<uint8_t> rows(kRowRoom), alarms(kAlarmRoom);
    unsigned int rowBytes = kRowRoom, alarmBytes = kAlarmRoom;
    const size_t before = heapInUse.load();
    heapPeak = before;
    const int result = GetQuillonListFrom5802(0, rows.data(), &rowBytes, alarms.data(), &alarmBytes, 1, 0);
    const size_t taken = heapPeak.load() - before;

    EXPECT_EQ(result, 1);
    EXPECT_EQ(rowBytes, kRowRoom);
    EXPECT_EQ(alarmBytes, kAlarmRoom);
    // Room for the kept rows and alarms as the walk builds them, and a little for its own state.
    EXPECT_LT(taken, 2 * (kRowRoom + kAlarmRoom) + (64u << 10)) << taken << " bytes";
}

}  // namespace
