#pragma once

#include <algorithm>

namespace nimbrel {

// The pause before one of the store's services is asked for again: a second at first, twice as long after
// each failure in a row, up to a minute and never more.
class EdsReconnectPause {
public:
    static constexpr unsigned firstMs = 1'000;
    static constexpr unsigned longestMs = 60'000;

    // The pause to wait now; the next one is twice as long, up to the longest.
    unsigned next() {
        const unsigned now = ms_;
        ms_ = std::min(2 * ms_, longestMs);
        return now;
    }
    void startOver() { ms_ = firstMs; }

private:
    unsigned ms_ = firstMs;
};

}  // namespace nimbrel
