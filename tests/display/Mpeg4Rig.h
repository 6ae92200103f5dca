// Group records on an in-memory drive and a decode context over a disk tool of
// its own, with xvid or with a stand-in codec that records which entries it
// was asked to decode.
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "display/Mpeg4Codec.h"
#include "display/Mpeg4DecodeContext.h"
#include "storage/MemoryDrives.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4GroupReads.h"
#include "storage/TNoxTool.h"
#include "tools/mpeg4fixtures/Mpeg4BlockPacker.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace display_test {

inline constexpr uint32_t kGroupSector = 64;
inline constexpr uint32_t kOtherSector = 4160;
inline constexpr size_t kDriveBytes = 8u << 20;
inline const TRecTime kGroupTime{2009, 14, 6, 30, 11, 0, 5};

// Entries that name themselves: entry i begins with the byte i.
inline mpeg4fixtures::EncodedGroup selfNamingGroup(int frames, int width = 720, int height = 576) {
    mpeg4fixtures::EncodedGroup group;
    group.width = width;
    group.height = height;
    group.sequenceHeader = {0, 0xB0};
    for (int i = 1; i <= frames; ++i) group.frames.push_back({uint8_t(i), 0x55, 0x66});
    return group;
}

inline std::vector<uint8_t> recordOf(const mpeg4fixtures::EncodedGroup& group, std::vector<uint8_t> audio = {}) {
    mpeg4fixtures::Mpeg4BlockFields fields;
    fields.time = kGroupTime;
    fields.audio = std::move(audio);
    return mpeg4fixtures::packMpeg4Block(group, fields);
}

struct Decoded {
    int entry;  // the entry's first byte
    size_t bytes;
};

// Frames (entries above 0) come back refused for their size when
// refuseFrames is set; the failing entry comes back with the failure.
class StandInCodec final : public display::Mpeg4Codec {
public:
    struct Log {
        std::vector<Decoded> decoded;
        int created = 0;
        bool refuseFrames = false;
        int failingEntry = -1;
        int failure = 0;
    };
    explicit StandInCodec(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    int create() override { return ++log_->created; }
    int decode(int, std::span<const uint8_t> entry, uint8_t*, int, int) override {
        const int first = entry.empty() ? -1 : entry[0];
        log_->decoded.push_back({first, entry.size()});
        if (first == log_->failingEntry) return log_->failure;
        return log_->refuseFrames && first > 0 ? display::kMpeg4OutputSizeRefused : int(entry.size());
    }
    void release(int) override {}

private:
    std::shared_ptr<Log> log_;
};

class Mpeg4Rig {
public:
    // Without a codec: xvid through Tessel.
    explicit Mpeg4Rig(std::unique_ptr<display::Mpeg4Codec> codec = nullptr) {
        drives_.drive(0).assign(kDriveBytes, 0);
        tool_ = std::make_unique<TNoxTool>(drives_);
        context_ = codec ? std::make_unique<display::Mpeg4DecodeContext>(std::move(codec))
                         : std::make_unique<display::Mpeg4DecodeContext>();
    }
    Mpeg4Rig(Mpeg4Rig&&) = delete;
    static Mpeg4Rig standIn(std::shared_ptr<StandInCodec::Log> log) {
        return Mpeg4Rig(std::make_unique<StandInCodec>(std::move(log)));
    }

    // The record at the sector, with zeros behind it up to 1 MB.
    void place(uint32_t sector, const std::vector<uint8_t>& record) {
        std::vector<uint8_t>& bytes = drives_.drive(0);
        const size_t at = size_t(sector) * 512;
        std::fill_n(bytes.begin() + ptrdiff_t(at), std::min<size_t>(1u << 20, bytes.size() - at), uint8_t(0));
        std::copy(record.begin(), record.end(), bytes.begin() + ptrdiff_t(at));
    }
    size_t readsSoFar() const { return drives_.transfers().size(); }
    // The group read through the rig's tool, as a reader reads it, then decoded.
    int decode(uint32_t sector, int mode = display::kMpeg4Preview) {
        return decodeMpeg4GroupAt(*tool_, *context_, Mpeg4GroupPlace::onDisk(0, sector), mode, record_);
    }
    display::Mpeg4DecodeContext& context() { return *context_; }
    TNoxTool& tool() { return *tool_; }
    // The picture behind the bitmap file header.
    std::span<const uint8_t> picture() const { return context_->BmpStream().subspan(54); }

private:
    MemoryDrives drives_;
    std::unique_ptr<TNoxTool> tool_;
    std::unique_ptr<display::Mpeg4DecodeContext> context_;
    MemoryStream record_;
};

}  // namespace display_test
