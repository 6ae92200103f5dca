// The handles behind Tessel's C interface: each handle names one decoder from
// its creation to its deletion; handles count up from 1 and are never reused.
// One mutex guards the table, so handles can be asked for, looked up and
// released from any thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "decoders/tessel/CXvidDecoder.h"

class DecoderRegistry {
public:
    using DecoderFactory = std::function<std::unique_ptr<CXvidDecoder>()>;

    explicit DecoderRegistry(DecoderFactory makeDecoder = makeXvidDecoder);

    // A new handle. When no decoder can be made the handle is still given out
    // and stands for no decoder; the live count then stays as it was.
    int add();
    // The decoder of the handle, or null. A decoder released while a caller
    // still holds it lives until that caller lets go.
    std::shared_ptr<CXvidDecoder> find(int handle) const;
    // Releases the decoder of the handle; returns the decoders still alive.
    // An unknown handle changes nothing.
    int remove(int handle);
    int liveCount() const;

    static std::unique_ptr<CXvidDecoder> makeXvidDecoder();

private:
    DecoderFactory makeDecoder_;
    mutable std::mutex mutex_;
    std::map<int, std::shared_ptr<CXvidDecoder>> decoders_;
    unsigned lastHandle_ = 0;
    int liveCount_ = 0;
};
