#pragma once

#include <string>

#include "tests/support/SpawnedServer.h"

namespace nimbrel::testing_support {

// A process that owns `name` on the bus at `busAddress` and never reads a message sent to it: every call
// to the name waits for an answer that never comes, as with a hung service. Ended with the object, which
// gives the name up.
class SilentNameOwner {
public:
    // Throws std::runtime_error when the name is not owned in time.
    SilentNameOwner(const std::string& busAddress, const std::string& name);

private:
    SpawnedServer process_;
};

}  // namespace nimbrel::testing_support
