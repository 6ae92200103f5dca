// Finding the start and end time of a recording file from its 2 MB blocks.
// Recorders leave blocks undated at the start and end of a file (pre-allocated
// and unfinished blocks), so both times are searched for.
#include "storage/VodFolderScan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <strings.h>

#include "platform/FileIo.h"
#include "platform/Trace.h"
#include "storage/records/BlockRecords.h"

namespace {

constexpr uint64_t kBlockBytes = uint64_t(records::kBlockSectors) * 512;
constexpr size_t kHeaderBytes = records::kBlockHeaderBytes;
// No search reads more headers than this, whatever size a file claims.
constexpr int64_t kMaxHeaderReads = 65536;

struct Header {
    std::array<uint8_t, kHeaderBytes> bytes{};

    bool nvrMarked() const {
        const auto marker = records::ByteReader(bytes).fieldBytes<&TBlockHeader::NvrMarker>();
        return std::memcmp(marker->data(), records::kNvrMarker, sizeof records::kNvrMarker) == 0;
    }
    uint16_t startYear() const { return startTime().Year; }
    uint16_t endYear() const { return endTime().Year; }
    TRecTime startTime() const { return *records::ByteReader(bytes).field<&TBlockHeader::StartTime>(); }
    TRecTime endTime() const { return *records::ByteReader(bytes).field<&TBlockHeader::EndTime>(); }
};

// A header that does not arrive whole counts as no header: the one held stays.
bool readHeader(const platform::RegularFile& file, int64_t block, Header& header) {
    if (block < 0) return false;
    Header fresh;
    const int64_t got = file.readAt(uint64_t(block) * kBlockBytes, fresh.bytes.data(), kHeaderBytes);
    if (got != static_cast<int64_t>(kHeaderBytes)) return false;
    header = fresh;
    return true;
}

bool hasVodExtension(const std::string& name) {
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".vod") == 0;
}

// Undated leading blocks are skipped, but never beyond the first half of the
// file: the walk stops once the steps taken pass the blocks left to search.
void searchStart(const platform::RegularFile& file, int64_t wholeBlocks, Header& header) {
    int64_t remaining = wholeBlocks;
    int64_t steps = 0;
    int64_t block = 0;
    readHeader(file, block, header);
    while (header.startYear() == 0 && steps < kMaxHeaderReads) {
        --remaining;
        ++steps;
        if (steps > remaining) break;
        readHeader(file, ++block, header);
    }
}

// From the last whole block backwards; block B itself is the trailing part
// block when the file has one.
TRecTime searchEnd(const platform::RegularFile& file, int64_t wholeBlocks, Header& header) {
    readHeader(file, wholeBlocks - 1, header);
    for (int64_t block = wholeBlocks; header.endYear() == 0 && block >= 0; --block) {
        if (wholeBlocks - block >= kMaxHeaderReads) break;
        readHeader(file, block, header);
    }
    return header.endTime();
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

std::vector<std::string> listVodFiles(const std::string& folder) {
    std::vector<std::string> names = platform::listRegularFiles(folder);
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return !hasVodExtension(n); }),
                names.end());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int folded = strcasecmp(a.c_str(), b.c_str());
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

TVodFileRow scanVodFile(const std::string& folder, const std::string& name) {
    TVodFileRow row;
    row.FilePath = joinPath(folder, name);
    row.FileName = name;
    // One descriptor for every read of the file; a file that cannot be opened
    // reads as empty and keeps zero times.
    const platform::RegularFile file(row.FilePath);
    row.FileSize = file.sizeBytes();
    const int64_t wholeBlocks = static_cast<int64_t>(row.FileSize / kBlockBytes);

    Header header;
    readHeader(file, 0, header);
    if (header.nvrMarked()) {
        row.NvrFlag = 1;
        row.StartTime = header.startTime();
    } else {
        if (header.startYear() == 0) searchStart(file, wholeBlocks, header);
        if (header.startYear() > 3000) return row;  // no usable times: they stay zero
        row.StartTime = header.startTime();
    }
    row.EndTime = searchEnd(file, wholeBlocks, header);
    return row;
}

std::vector<TVodFileRow> scanVodFolder(const std::string& folder, bool& nvrSeen,
                                       const std::function<void(int percent)>& progress) {
    std::vector<std::string> names = listVodFiles(folder);
    if (names.size() > kMaxVodFiles) {
        platform::trace("%zu recording files in the folder, the first %zu are listed\n", names.size(), kMaxVodFiles);
        names.resize(kMaxVodFiles);
    }
    std::vector<TVodFileRow> rows;
    rows.reserve(names.size());
    const int count = static_cast<int>(names.size());
    for (int i = 0; i < count; ++i) {
        if (progress) progress(i * 100 / count);
        rows.push_back(scanVodFile(folder, names[i]));
        rows.back().FileCount = count;
        if (rows.back().NvrFlag) nvrSeen = true;
    }
    return rows;
}
