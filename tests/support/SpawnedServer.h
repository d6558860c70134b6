#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "tests/support/ConditionWait.h"

namespace nimbrel::testing_support {

// A server program a test starts for itself, which writes one line to a descriptor it is given when
// it is ready (its display, its address). The server is ended (SIGTERM, then SIGKILL after 5 s) when
// this object goes, and by the system when the test process dies first.
class SpawnedServer {
public:
    // Starts the program at `arguments[0]` (looked up on PATH) with the other arguments, in which
    // "{fd}" stands for the descriptor of the ready line, and waits at most `timeoutMs` for that line.
    // Throws std::runtime_error when the program does not start or says nothing in time.
    explicit SpawnedServer(const std::vector<std::string>& arguments, int timeoutMs = conditionDeadlineMs);
    ~SpawnedServer();
    SpawnedServer(const SpawnedServer&) = delete;
    SpawnedServer& operator=(const SpawnedServer&) = delete;

    // The ready line, without its newline.
    const std::string& readyLine() const { return readyLine_; }
    // The server's process.
    pid_t process() const { return pid_; }

private:
    void end() noexcept;

    pid_t pid_ = -1;
    std::string readyLine_;
};

}  // namespace nimbrel::testing_support
