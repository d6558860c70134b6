/*
 * Turns the step lines of many runs into a table of medians. addRun opens a new map in runs_ and
 * fills it from the text; addMoment adds to the map opened last, so it has to follow the addRun of
 * its own run. print leaves the runs unchanged and regroups their times by step name.
 */
#include "bench/startup/StartStepTimes.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace nimbrel::bench {

namespace {

constexpr std::string_view stepPrefix = "start step ";

// Sorts its own copy. An odd count gives the middle value, an even one the mean of the two middle
// values: 1, 2, 3, 4 gives 2.5. At least one value is needed.
double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// `at` counts from the epoch of the same steady clock as `spawnedAt`; with another clock the
// difference would mean nothing.
double millisecondsSince(StartStepTimes::Clock::time_point spawnedAt, std::chrono::nanoseconds at) {
    return std::chrono::duration<double, std::milli>(at - spawnedAt.time_since_epoch()).count();
}

}  // namespace

std::size_t StartStepTimes::addRun(std::string_view standardError, Clock::time_point spawnedAt) {
    // The run is added before any line is read, so a run without steps still counts in the total
    // that print shows.
    std::map<std::string, double>& steps = runs_.emplace_back();
    while (!standardError.empty()) {
        const std::size_t end = standardError.find('\n');
        const std::string_view line = standardError.substr(0, end);
        // Without a final newline the rest of the text is the last line, and all of it is removed
        // so that the loop ends.
        standardError.remove_prefix(end == std::string_view::npos ? standardError.size() : end + 1);
        if (!line.starts_with(stepPrefix)) continue;
        const std::string_view rest = line.substr(stepPrefix.size());
        long long nanoseconds = 0;
        const auto [next, error] = std::from_chars(rest.data(), rest.data() + rest.size(), nanoseconds);
        // The number must be followed by a space. With a spawn at 5000000000 ns, "start step
        // 5012500000 ready" gives the step "ready" at 12.5 ms.
        if (error != std::errc() || next == rest.data() + rest.size() || *next != ' ') continue;
        const std::string name(next + 1, rest.data() + rest.size());
        steps.try_emplace(name, millisecondsSince(spawnedAt, std::chrono::nanoseconds(nanoseconds)));
    }
    return steps.size();
}

void StartStepTimes::addMoment(const std::string& name, Clock::time_point spawnedAt, Clock::time_point at) {
    if (runs_.empty()) return;
    runs_.back().try_emplace(name, std::chrono::duration<double, std::milli>(at - spawnedAt).count());
}

void StartStepTimes::print(std::FILE* out, const char* title) const {
    // Each step's times since the spawn, and since the step before it in the same run.
    std::map<std::string, std::vector<double>> sinceSpawn;
    std::map<std::string, std::vector<double>> sinceBefore;
    for (const auto& run : runs_) {
        std::vector<std::pair<double, std::string>> ordered;
        for (const auto& [name, at] : run)
            ordered.emplace_back(at, name);
        std::sort(ordered.begin(), ordered.end());
        // The first step is measured from the spawn itself: steps at 10, 25 and 40 ms give gaps of
        // 10, 15 and 15 ms.
        double before = 0;
        for (const auto& [at, name] : ordered) {
            sinceSpawn[name].push_back(at);
            sinceBefore[name].push_back(at - before);
            before = at;
        }
    }
    std::vector<std::pair<double, std::string>> rows;
    for (const auto& [name, times] : sinceSpawn)
        rows.emplace_back(medianOf(times), name);
    std::sort(rows.begin(), rows.end());
    std::fprintf(out, "%s (medians over %zu runs)\n%12s %12s %6s  %s\n", title, runs_.size(), "since spawn",
                 "since before", "runs", "step");
    // A step may be absent from some runs, so its medians cover only the runs that had it, and the
    // "runs" column tells how many.
    for (const auto& [at, name] : rows) {
        std::fprintf(out, "%9.1f ms %9.1f ms %6zu  %s\n", at, medianOf(sinceBefore.at(name)),
                     sinceSpawn.at(name).size(), name.c_str());
    }
}

}  // namespace nimbrel::bench
