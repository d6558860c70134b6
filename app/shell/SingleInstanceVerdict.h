#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <sys/types.h>

#include "app/shell/RunningCopy.h"

namespace nimbrel {

// What the single-instance check found among the copies that listen, before anything is asked of them.
struct SingleInstanceVerdict {
    enum class Kind {
        // No other copy is as new as this one: this copy goes on once the `older` copies, asked to quit,
        // have ended (at once where there are none).
        proceed,
        // The `newest` other copy is as new or newer: this copy asks it to come forward and quits.
        yield,
        // Another copy runs, and this one, which plays a demo or scenario asked for, leaves it as it is
        // (neither asked to come forward nor to quit); this copy must quit.
        standAside,
        // A copy took no connection or did not say its build: it is stopped or hung, and not known to be
        // older or newer. This copy asks it nothing and quits rather than run beside it.
        unanswered,
        // A copy went while it was asked its build (`RunningCopy::Answer::Kind::gone`): this copy applies the
        // rule again, to the copies that run then.
        gone,
    };
    Kind kind = Kind::proceed;
    // proceed: the older copies.
    std::vector<std::unique_ptr<RunningCopy>> older;
    // yield: the copy to yield to.
    std::unique_ptr<RunningCopy> newest;
    // The build of the copy yielded or stood aside for.
    std::int64_t build = 0;
    // The process of the copy yielded or stood aside for, or of the one that did not answer or went.
    pid_t runningCopy = 0;
};

}  // namespace nimbrel
