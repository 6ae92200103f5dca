#include "tests/mediawriter/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mediawriter_test {

std::vector<uint8_t> readBytes(const std::string& path, uint64_t offset, size_t n) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::vector<uint8_t> bytes(n);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
    if (!in) throw std::runtime_error("cannot read " + path);
    return bytes;
}

std::vector<uint8_t> readSectors(const std::string& path, uint32_t sector, uint32_t count) {
    return readBytes(path, uint64_t(sector) * 512, size_t(count) * 512);
}

DjpegResult decodeWithDjpeg(const std::vector<uint8_t>& jpeg, const TempDir& scratch) {
    const std::string in = scratch.file("judge.jpg");
    const std::string out = scratch.file("judge.pnm");
    {
        std::ofstream file(in, std::ios::binary);
        file.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    std::filesystem::remove(out);
    DjpegResult result;
    const std::string command = "djpeg -pnm -outfile '" + out + "' '" + in + "' 2>/dev/null";
    result.clean = std::system(command.c_str()) == 0;
    std::ifstream pnm(out, std::ios::binary);
    std::string magic;
    if (pnm >> magic >> result.width >> result.height && magic != "P6" && magic != "P5") result.width = result.height = 0;
    return result;
}

}  // namespace mediawriter_test
