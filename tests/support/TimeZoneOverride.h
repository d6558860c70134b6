#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace nimbrel::testing_support {

// The process's time zone set for a while, as `TZ` sets it.
class TimeZoneOverride {
public:
    explicit TimeZoneOverride(const char* zone) {
        if (const char* before = std::getenv("TZ")) before_ = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneOverride() {
        if (before_) {
            setenv("TZ", before_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZoneOverride(const TimeZoneOverride&) = delete;
    TimeZoneOverride& operator=(const TimeZoneOverride&) = delete;

private:
    std::optional<std::string> before_;
};

}  // namespace nimbrel::testing_support
