// quillon-mkdisk --out DIR: writes the sample recorder disk DIR/disk0.img, the
// recording files DIR/vod/*.VOD, and the sample disks of the other families,
// DIR/disk5802.img and DIR/diskwide.img.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/mkdisk/SampleMedia.h"

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
        else {
            std::fprintf(stderr, "usage: quillon-mkdisk --out DIR\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: quillon-mkdisk --out DIR\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(out);
        mkdisk::writeSampleMedia(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillon-mkdisk: %s\n", e.what());
        return 1;
    }
    std::printf("Sample disk written to %s/disk0.img, recording files to %s/vod; the 5802 and wide sample disks "
                "%s/disk5802.img and %s/diskwide.img show their split views when given as the first drive\n",
                out.c_str(), out.c_str(), out.c_str(), out.c_str());
    return 0;
}
