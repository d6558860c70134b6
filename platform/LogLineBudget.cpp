/*
 * Decides for each log line whether its category may still write. admit finds or creates the
 * category's interval, renews it once its time is over, then counts the line as written or
 * suppressed, all under the one mutex that reset also takes.
 */
#include "platform/LogLineBudget.h"

namespace nimbrel {

LogLineBudget::LogLineBudget(std::size_t linesPerInterval, Clock::duration interval)
    : linesPerInterval_(linesPerInterval), interval_(interval) {}

LogLineBudget::Admission LogLineBudget::admit(std::string_view category, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    auto found = intervals_.find(category);
    if (found == intervals_.end()) {
        found = intervals_.emplace(std::string(category), Interval{.start = now}).first;
    }
    Interval& interval = found->second;
    std::uint64_t suppressedBefore = 0;
    if (now - interval.start >= interval_) {
        // Taken before the renewal clears it: with 50 lines allowed and 53 asked for, the next
        // interval's first line carries 3.
        suppressedBefore = interval.suppressed;
        interval = Interval{.start = now};
    }
    if (interval.written >= linesPerInterval_) {
        ++interval.suppressed;
        return {};
    }
    ++interval.written;
    return {.write = true, .suppressedBefore = suppressedBefore};
}

void LogLineBudget::reset() {
    const std::lock_guard lock(mutex_);
    intervals_.clear();
}

LogLineBudget& LogLineBudget::program() {
    static LogLineBudget budget(programLinesPerInterval, programInterval);
    return budget;
}

}  // namespace nimbrel
