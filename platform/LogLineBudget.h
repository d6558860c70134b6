#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace nimbrel {

// How many lines each category of the program's log may write: at most `linesPerInterval` in an interval
// that begins with the category's first line after the previous one ended, so that a burst of one kind of
// news (a headset that connects and disconnects hundreds of times a second) cannot flood the log. The
// lines beyond are dropped and counted, and the category's first line of a later interval reports them
// first. Safe from any thread.
class LogLineBudget {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t programLinesPerInterval = 50;
    static constexpr Clock::duration programInterval = std::chrono::seconds(1);

    struct Admission {
        // The line may be written.
        bool write = false;
        // The category's lines dropped in its previous interval, to report before this one.
        std::uint64_t suppressedBefore = 0;

        bool operator==(const Admission&) const = default;
    };

    LogLineBudget(std::size_t linesPerInterval, Clock::duration interval);
    LogLineBudget(const LogLineBudget&) = delete;
    LogLineBudget& operator=(const LogLineBudget&) = delete;

    Admission admit(std::string_view category, Clock::time_point now);
    // Forgets every category's interval and what it dropped, as at the start.
    void reset();

    // The program's one budget: 50 lines a second in each category.
    static LogLineBudget& program();

private:
    struct Interval {
        Clock::time_point start;
        std::size_t written = 0;
        std::uint64_t suppressed = 0;
    };

    const std::size_t linesPerInterval_;
    const Clock::duration interval_;
    std::mutex mutex_;
    std::map<std::string, Interval, std::less<>> intervals_;
};

}  // namespace nimbrel
