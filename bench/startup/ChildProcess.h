#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace nimbrel::bench {

using Clock = std::chrono::steady_clock;

// One started program: its standard output in a pipe, its standard error dropped. The object ends the
// program when it goes (terminated, then killed if it has not ended within 10 s).
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // When the program was started.
    Clock::time_point startedAt() const { return startedAt_; }
    // When the first whole line arrived on its standard output; none when the deadline passed or the
    // output ended first.
    std::optional<Clock::time_point> waitForFirstLine(Clock::time_point deadline);
    // VmRSS in kB from /proc; none once the program has ended.
    std::optional<long> residentKilobytes() const;

private:
    void end();

    pid_t pid_ = -1;
    int output_ = -1;
    Clock::time_point startedAt_;
};

}  // namespace nimbrel::bench
