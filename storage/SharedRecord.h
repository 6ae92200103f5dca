// A record's bytes as the values that hand it on hold them: read once, never
// changed after, freed with the last holder, so that handing a record on (to
// the picture on show, to a decoding that holds its group) copies nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "storage/MemoryStream.h"

class SharedRecord {
public:
    SharedRecord() = default;
    // Takes the stream's bytes over without copying them.
    explicit SharedRecord(MemoryStream&& stream) : stream_(std::make_shared<const MemoryStream>(std::move(stream))) {}

    static SharedRecord copyOf(std::span<const uint8_t> bytes) {
        MemoryStream stream;
        stream.replaceContent(bytes.data(), bytes.size());
        return SharedRecord(std::move(stream));
    }

    std::span<const uint8_t> bytes() const { return stream_ ? stream_->bytes() : std::span<const uint8_t>(); }
    size_t size() const { return stream_ ? stream_->size() : 0; }

private:
    std::shared_ptr<const MemoryStream> stream_;
};
