// Finding the start and end time of a recording file from its 2 MB blocks.
// Recorders leave blocks undated at the start and end of a file (pre-allocated
// and unfinished blocks), so both times are searched for.
#include "storage/VodFolderScan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <strings.h>

#include "platform/FileIo.h"
#include "platform/Trace.h"
#include "storage/records/BlockRecords.h"

namespace {

constexpr uint64_t kBlockBytes = uint64_t(records::kBlockSectors) * 512;
constexpr size_t kHeaderBytes = records::kBlockHeaderBytes;
// No search reads more headers than this, nor passes more holes on its way
// to one, whatever size a file claims and however it is cut up.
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

// The block headers of one file. A header that does not arrive whole counts
// as no header: the one held stays. A header that lies in a hole arrives
// whole as zeros, so a run of holes is passed over as the reads of its
// blocks would pass it, without reading them.
class BlockHeaders {
public:
    explicit BlockHeaders(const VodFileBytes& file) : file_(file), sizeBytes_(file.sizeBytes()) {}

    int64_t wholeBlocks() const { return static_cast<int64_t>(sizeBytes_ / kBlockBytes); }
    int64_t reads() const { return reads_; }

    bool read(int64_t block, Header& header) {
        if (block < 0) return false;
        ++reads_;
        Header fresh;
        const int64_t got = file_.readAt(uint64_t(block) * kBlockBytes, fresh.bytes.data(), kHeaderBytes);
        if (got != static_cast<int64_t>(kHeaderBytes)) return false;
        header = fresh;
        return true;
    }

    // The first block from `block` up to `last` whose header holds data;
    // last + 1 when the headers between read as zeros; none once the file
    // has been asked for its data as often as a search may read headers.
    std::optional<int64_t> firstHeldFrom(int64_t block, int64_t last) {
        // Each turn passes a hole: the turns follow the data, not the blocks.
        while (block <= last) {
            if (seeks_ >= kMaxHeaderReads) return std::nullopt;
            ++seeks_;
            const uint64_t data = file_.dataFrom(uint64_t(block) * kBlockBytes);
            if (data >= sizeBytes_) return last + 1;
            const int64_t at = static_cast<int64_t>(data / kBlockBytes);
            if (at > last) return last + 1;
            if (data - uint64_t(at) * kBlockBytes < kHeaderBytes) return at;
            block = at + 1;
        }
        return last + 1;
    }

    // The last block from `block` down to block 0 that holds any data; -1
    // when they are all holes.
    int64_t lastHeldDownFrom(int64_t block) const {
        if (block < 0) return -1;
        const uint64_t end = std::min(uint64_t(block + 1) * kBlockBytes, sizeBytes_);
        const auto dataBefore = [&](int64_t from) { return file_.dataFrom(uint64_t(from) * kBlockBytes) < end; };
        if (dataBefore(block)) return block;
        if (!dataBefore(0)) return -1;
        // Data lies from block 0 on but not from `block` on: the last block
        // from which it still does holds some.
        int64_t low = 0;
        int64_t high = block;
        while (high - low > 1) {
            const int64_t middle = low + (high - low) / 2;
            (dataBefore(middle) ? low : high) = middle;
        }
        return low;
    }

    // The header of the block arrives whole from the file: within its size.
    bool whole(int64_t block) const { return block >= 0 && uint64_t(block) * kBlockBytes + kHeaderBytes <= sizeBytes_; }

private:
    const VodFileBytes& file_;
    uint64_t sizeBytes_;
    int64_t reads_ = 0;
    int64_t seeks_ = 0;  // the holes passed on the way to a header that holds data
};

// Undated leading blocks are skipped, but never beyond the first half of the
// file: block 1 to block B / 2.
void searchStart(BlockHeaders& headers, Header& header) {
    const int64_t last = headers.wholeBlocks() / 2;
    for (int64_t block = 1; header.startYear() == 0 && block <= last; ++block) {
        if (headers.reads() >= kMaxHeaderReads) return;
        const std::optional<int64_t> held = headers.firstHeldFrom(block, last);
        if (!held) return;
        block = *held;
        if (block > last) {
            header = Header{};  // the headers up to block B / 2 read as zeros
            return;
        }
        headers.read(block, header);
    }
}

// From the last whole block backwards; block B itself is the trailing part
// block when the file has one.
TRecTime searchEnd(BlockHeaders& headers, Header& header) {
    const int64_t wholeBlocks = headers.wholeBlocks();
    headers.read(wholeBlocks - 1, header);
    for (int64_t block = wholeBlocks; header.endYear() == 0 && block >= 0; --block) {
        if (headers.reads() >= kMaxHeaderReads) break;
        block = headers.lastHeldDownFrom(block);
        if (block < 0) {
            if (headers.whole(0)) header = Header{};  // the headers down to block 0 read as zeros
            break;
        }
        headers.read(block, header);
    }
    return header.endTime();
}

bool hasVodExtension(const std::string& name) {
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".vod") == 0;
}

class RecordingFileBytes final : public VodFileBytes {
public:
    explicit RecordingFileBytes(const platform::RegularFile& file) : file_(file) {}
    uint64_t sizeBytes() const override { return file_.sizeBytes(); }
    int64_t readAt(uint64_t byteOffset, void* destination, size_t n) const override {
        return file_.readAt(byteOffset, destination, n);
    }
    uint64_t dataFrom(uint64_t byteOffset) const override { return file_.dataFrom(byteOffset); }

private:
    const platform::RegularFile& file_;
};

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
    findVodTimes(RecordingFileBytes(file), row);
    return row;
}

void findVodTimes(const VodFileBytes& file, TVodFileRow& row) {
    row.FileSize = file.sizeBytes();
    BlockHeaders headers(file);
    Header header;
    headers.read(0, header);
    if (header.nvrMarked()) {
        row.NvrFlag = 1;
        row.StartTime = header.startTime();
    } else {
        if (header.startYear() == 0) searchStart(headers, header);
        if (header.startYear() > 3000) return;  // no usable times: they stay zero
        row.StartTime = header.startTime();
    }
    row.EndTime = searchEnd(headers, header);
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
