#pragma once

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel::bench {

// The steps of the program's start over many runs: each run's "start step <ns> <step>" lines (the
// program writes them to standard error under NIMBREL_START_STEPS=1), taken as times since the
// bench spawned it, with the bench's own moments (the first line, the first mapped window) added to
// them. Printed as one line per step in the order of the medians: the median time since the spawn, and
// the median time since the step before it in the same run.
class StartStepTimes {
public:
    using Clock = std::chrono::steady_clock;

    // The steps of one run in `standardError`, as spawned at `spawnedAt`; a step named twice counts
    // at its first line. Lines that are not steps are passed over. Returns how many steps it found.
    std::size_t addRun(std::string_view standardError, Clock::time_point spawnedAt);
    // A moment the bench saw in the last run added.
    void addMoment(const std::string& name, Clock::time_point spawnedAt, Clock::time_point at);
    bool empty() const { return runs_.empty(); }
    void print(std::FILE* out, const char* title) const;

private:
    // Each run's steps, in milliseconds since its spawn.
    std::vector<std::map<std::string, double>> runs_;
};

}  // namespace nimbrel::bench
