#pragma once

#include <memory>
#include <vector>

#include <sys/types.h>

#include "app/shell/RunningCopy.h"

namespace nimbrel {

// The outcome of the single-instance check.
struct SingleInstanceVerdict {
    enum class Kind {
        // This copy goes on once the copies in `awaited` have ended: the older ones, asked to quit, and
        // those whose end had begun (none when no other copy runs).
        proceed,
        // Another copy is as new or newer and was activated; this copy must quit.
        yield,
        // Another copy runs, and this one, which plays a demo or scenario asked for, leaves it as it is
        // (neither activated nor asked to quit); this copy must quit.
        standAside,
    };
    Kind kind = Kind::proceed;
    std::vector<std::unique_ptr<RunningCopy>> awaited;
    // The process of the copy yielded to or stood aside for.
    pid_t runningCopy = 0;
};

}  // namespace nimbrel
