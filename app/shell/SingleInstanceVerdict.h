#pragma once

#include <memory>
#include <vector>

#include "app/shell/RunningCopy.h"

namespace nimbrel {

// The outcome of the single-instance check.
struct SingleInstanceVerdict {
    enum class Kind {
        // This copy goes on; `askedToQuit` holds the older copies that were asked to quit (none when
        // no other copy runs).
        proceed,
        // Another copy is as new or newer and was activated; this copy must quit.
        yield,
    };
    Kind kind = Kind::proceed;
    std::vector<std::unique_ptr<RunningCopy>> askedToQuit;
};

}  // namespace nimbrel
