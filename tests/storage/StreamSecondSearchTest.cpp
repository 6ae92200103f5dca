// The search for a second in a 5802 disk's stream, over a recording from the
// media writer whose headers are damaged one way at a time: the first header
// of each second held is found at its bar position; a second whose header, or
// every picture of it, cannot be read is lost; one between two headers read
// one after the other is not held.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "storage/StreamSecondSearch.h"
#include "storage/TNoxTool.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"

namespace {

using mediawriter::WrittenHeader5802;

constexpr uint32_t kHeaders = 12;
constexpr uint32_t kDamaged = 5;
constexpr double kSecond = 1.0 / 86400;
constexpr int64_t kBarMinimum = 1;  // the main form's

struct StreamDisk {
    ScratchDir dir;
    std::string image = dir.file("5802.img");
    std::vector<WrittenHeader5802> headers;

    StreamDisk() {
        mediawriter::Disk5802Writer disk(image, {.sizeBytes = 32ull << 20});
        disk.finish();
        mediawriter::Stream5802Writer stream(disk.image());
        mediawriter::StreamRecording5802 r;
        r.headers = kHeaders;
        r.channels = 2;
        r.width = 352;
        r.height = 288;
        headers = stream.addRecording(r).headers;
        stream.finish();
    }
    StreamBounds bounds() const {
        return {headers.front().positionNumber, headers.back().positionNumber, headers.front().sector,
                headers.back().sector};
    }
    TDateTime moment(size_t h) const {
        return *PackedToDateTime(headers[h].time.firstHalf(), headers[h].time.secondHalf());
    }
    void zero(uint32_t sector, uint32_t count) const {
        std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(std::streamoff(sector) * 512);
        const std::vector<char> zeros(size_t(count) * 512, 0);
        file.write(zeros.data(), std::streamsize(zeros.size()));
    }
};

struct Searcher {
    TNoxTool tool;
    TRecordingFacts facts;
    std::vector<uint8_t> window = std::vector<uint8_t>(kHeaderSearchBytes);
    std::vector<uint8_t> header = std::vector<uint8_t>(512);

    SecondSearchResult run(const StreamDisk& disk, TDateTime t) {
        return SearchStreamSecond(tool, facts, 0, {window, header}, StreamBar{disk.bounds(), kBarMinimum},
                                  disk.moment(0), disk.moment(kHeaders - 1), t);
    }
};

TEST(StreamSecondSearch, FindsEachSecondItsHeadersShowAndTellsLostFromNeverHeld) {
    struct Case {
        const char* name;
        void (*damage)(const StreamDisk& disk);
        SecondFound damaged;                       // the answer for header kDamaged's second
        SecondFound after = SecondFound::NotHeld;  // for half a second after it
    };
    const Case cases[] = {
        {.name = "a sound stream", .damage = [](const StreamDisk&) {}, .damaged = SecondFound::Picture},
        {.name = "the header zero-filled",
         .damage = [](const StreamDisk& d) { d.zero(d.headers[kDamaged].sector, 1); },
         .damaged = SecondFound::PicturesLost,
         .after = SecondFound::PicturesLost},
        {.name = "its pictures zero-filled",
         .damage =
             [](const StreamDisk& d) {
                 const WrittenHeader5802& h = d.headers[kDamaged];
                 d.zero(h.pictureSectors.front(), d.headers[kDamaged + 1].sector - h.pictureSectors.front());
             },
         .damaged = SecondFound::PicturesLost},
        {.name = "one of its two pictures zero-filled",
         .damage = [](const StreamDisk& d) { d.zero(d.headers[kDamaged].pictureSectors.front(), 1); },
         .damaged = SecondFound::Picture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamDisk disk;
        c.damage(disk);
        DriveList drives(disk.image);
        Searcher searcher;
        for (uint32_t h = 0; h < kHeaders; ++h) {
            const SecondSearchResult r = searcher.run(disk, disk.moment(h));
            const SecondFound expected = h == kDamaged ? c.damaged : SecondFound::Picture;
            EXPECT_EQ(r.found, expected) << "header " << h;
            if (expected == SecondFound::Picture) {
                EXPECT_EQ(r.Position, kBarMinimum + h) << "header " << h;
            }
        }
        // Between two headers read one after the other nothing was
        // recorded; after a header that is lost, something may have been.
        EXPECT_EQ(searcher.run(disk, disk.moment(2) + 0.5 * kSecond).found, SecondFound::NotHeld);
        EXPECT_EQ(searcher.run(disk, disk.moment(kDamaged) + 0.5 * kSecond).found, c.after);
    }
}

}  // namespace
