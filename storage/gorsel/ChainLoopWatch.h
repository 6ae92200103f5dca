// Finds a loop in a chain of sector links with constant memory (Brent's
// method), where a set of the sectors passed would grow with the chain: a
// hostile disk can link millions of headers.
#pragma once

#include <cstdint>

namespace gorsel {

class ChainLoopWatch {
public:
    explicit ChainLoopWatch(uint32_t firstSector) : mark_(firstSector) {}

    // Called with each link the chain follows; true once the link leads back
    // to a sector passed before. Within about twice the loop's length after
    // the chain enters it.
    bool closesLoop(uint32_t nextSector) {
        ++sinceMark_;
        if (nextSector == mark_) {
            loopLength_ = static_cast<uint32_t>(sinceMark_);
            return true;
        }
        if (sinceMark_ == span_) {
            mark_ = nextSector;
            span_ *= 2;
            sinceMark_ = 0;
        }
        return false;
    }

    // The number of sectors in the loop, once closesLoop has found it.
    uint32_t loopLength() const { return loopLength_; }

private:
    uint32_t mark_;
    uint64_t span_ = 1;
    uint64_t sinceMark_ = 0;
    uint32_t loopLength_ = 0;
};

}  // namespace gorsel
