#pragma once

namespace nimbrel {

// A query of a server that is asked again once after it ends when it was asked for while under way, so
// a burst of requests costs at most two queries.
class CoalescedQuery {
public:
    // True when the query should be sent now.
    bool request() {
        if (inFlight_) {
            again_ = true;
            return false;
        }
        inFlight_ = true;
        return true;
    }
    // The query ended; true when it should be sent again.
    bool finish() {
        inFlight_ = false;
        if (!again_) return false;
        again_ = false;
        return request();
    }

private:
    bool inFlight_ = false;
    bool again_ = false;
};

}  // namespace nimbrel
