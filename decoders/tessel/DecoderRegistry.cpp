// Handle table of the decoders that Tessel's callers hold.
#include "decoders/tessel/DecoderRegistry.h"

#include <new>

DecoderRegistry::DecoderRegistry(DecoderFactory makeDecoder) : makeDecoder_(std::move(makeDecoder)) {}

std::unique_ptr<CXvidDecoder> DecoderRegistry::makeXvidDecoder() { return std::make_unique<CXvidDecoder>(); }

// Each call takes a new handle, even when making the decoder threw std::bad_alloc or gave null;
// such a handle has no entry, so find gives null and remove changes nothing.
int DecoderRegistry::add() {
    std::unique_ptr<CXvidDecoder> decoder;
    try {
        decoder = makeDecoder_();
    } catch (const std::bad_alloc&) {
        decoder = nullptr;
    }
    std::lock_guard lock(mutex_);
    const int handle = int(++lastHandle_);
    if (decoder) {
        decoders_.emplace(handle, std::move(decoder));
        ++liveCount_;
    }
    return handle;
}

// The returned shared_ptr keeps the decoder alive for the caller even if remove erases its entry
// meanwhile.
std::shared_ptr<CXvidDecoder> DecoderRegistry::find(int handle) const {
    std::lock_guard lock(mutex_);
    const auto found = decoders_.find(handle);
    return found == decoders_.end() ? nullptr : found->second;
}

int DecoderRegistry::remove(int handle) {
    // Declared before the lock, so the codec instance is destroyed after the
    // table is unlocked.
    std::shared_ptr<CXvidDecoder> released;
    std::lock_guard lock(mutex_);
    const auto found = decoders_.find(handle);
    // An unknown or already removed handle leaves the count as it is and returns it.
    if (found == decoders_.end()) return liveCount_;
    released = std::move(found->second);
    decoders_.erase(found);
    // The count after the removal; the decoder itself goes when released and every copy from find
    // are gone.
    return --liveCount_;
}

int DecoderRegistry::liveCount() const {
    std::lock_guard lock(mutex_);
    return liveCount_;
}
