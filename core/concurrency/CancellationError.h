#pragma once

#include <exception>

namespace nimbrel {

// The failure of a wait whose task was cancelled, before or during the wait. A task that lets it
// escape ends quietly; any other escaping exception is reported (see Task.h).
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "the task was cancelled"; }
};

}  // namespace nimbrel
