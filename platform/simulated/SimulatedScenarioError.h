#pragma once

#include <stdexcept>

namespace nimbrel {

// A scenario that cannot be played: malformed JSON, a step without a valid time, an unknown key or a
// value of the wrong kind. The message names the step and the key.
class SimulatedScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace nimbrel
