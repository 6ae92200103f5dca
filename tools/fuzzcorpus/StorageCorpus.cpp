// Writes the storage index fuzzer's seed inputs from disks of the media writer: a default
// disk with a ring, one with a slot table and an open block to repair, a wide
// disk and a 5802 disk, each as the set-up block and its non-zero sectors.
#include <fstream>
#include <string>
#include <vector>

#include "storage/fuzz/SectorRecords.h"
#include "storage/records/Le.h"
#include "tools/fuzzcorpus/CorpusFolder.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/WideDiskWriter.h"

namespace {

// Images span the drive sectors the fuzzer knows, at 512 bytes a sector.
constexpr uint64_t kImageBytes = fuzz::kDriveSectors * 512;
// Caps the sector records taken from each image, which bounds the size of a seed.
constexpr size_t kMaxSectors = 600;

// The input is a set-up block of kSetupBytes followed by the image's sector records. Only
// indexSector at offset 0 and readSector at offset 20 differ per seed; the values at offsets 4,
// 24, 26, 29 and 30 are the same for all.
void writeSeed(const std::string& folder, const std::string& name, const std::string& image, uint32_t indexSector,
               uint32_t readSector) {
    // Set-up bytes that are not written below stay zero.
    std::vector<uint8_t> input(fuzz::kSetupBytes, 0);
    records::putLe32(input.data() + 0, indexSector);
    records::putLe32(input.data() + 4, 8192);
    records::putLe32(input.data() + 20, readSector);
    records::putLe16(input.data() + 24, 4);
    records::putLe16(input.data() + 26, 1);
    input[29] = 5;
    records::putLe16(input.data() + 30, 900);
    const std::vector<uint8_t> sectors = fuzz::sectorRecordsOf(fuzzcorpus::readImage(image), kMaxSectors);
    input.insert(input.end(), sectors.begin(), sectors.end());
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

// Six pictures at three per block fill two blocks. open sets openLastBlock, the only field that
// differs between the two calls.
mediawriter::Recording smallRecording(bool open) {
    mediawriter::Recording r;
    r.pictures = 6;
    r.picturesPerBlock = 3;
    r.width = 352;
    r.height = 288;
    r.audio = true;
    r.openLastBlock = open;
    return r;
}

// Each disk is finished before writeSeed reads its image back from the scratch path.
void writeSeeds(const std::string& corpus, const std::string& scratch) {
    mediawriter::DefaultDiskOptions small;
    small.sizeBytes = kImageBytes;
    {
        mediawriter::DefaultDiskWriter disk(scratch + "/ring.img", small);
        disk.area1().index.firstSlot = 2999;
        disk.area1().addRecording(smallRecording(false));
        disk.area1().addRecording(smallRecording(false));
        disk.finish();
        writeSeed(corpus, "ring", scratch + "/ring.img", 8201, 16384);
    }
    {
        mediawriter::DefaultDiskWriter disk(scratch + "/slots.img", small);
        disk.area1().index.form = mediawriter::IndexForm::SlotTable;
        // 0xFFFFFFFE is two below the largest uint32_t, so counting up from it wraps to 0 within
        // two steps.
        disk.area1().index.firstSequence = 0xFFFFFFFE;
        disk.area1().addRecording(smallRecording(true));
        disk.finish();
        writeSeed(corpus, "slots-open-block", scratch + "/slots.img", 8201, 16384);
    }
    {
        mediawriter::WideDiskOptions options;
        options.sizeBytes = kImageBytes;
        mediawriter::WideDiskWriter disk(scratch + "/wide.img", options);
        disk.addRecording(smallRecording(false));
        disk.finish();
        writeSeed(corpus, "wide", scratch + "/wide.img", 8201, 16384);
    }
    {
        mediawriter::Disk5802Options options;
        options.sizeBytes = kImageBytes;
        mediawriter::Disk5802Writer disk(scratch + "/5802.img", options);
        // The disk is finished first; the stream writer then writes its recordings into
        // disk.image().
        disk.finish();
        mediawriter::Stream5802Writer stream(disk.image());
        mediawriter::StreamRecording5802 r;
        r.headers = 6;
        r.channels = 1;
        r.width = 352;
        r.alarms = {mediawriter::Alarm5802{1, 2, 3, 1}};
        stream.addRecording(r);
        // The second recording matches the first except for firstPosition.
        r.firstPosition = 1;
        stream.addRecording(r);
        stream.finish();
        // Unlike the other disks, this seed uses index sector 0 and read sector 64.
        writeSeed(corpus, "5802", scratch + "/5802.img", 0, 64);
    }
}

}  // namespace

int main(int argc, char** argv) { return fuzzcorpus::writeCorpusFolder(argc, argv, writeSeeds); }
