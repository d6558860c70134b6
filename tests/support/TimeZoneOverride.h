#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace nimbrel::testing_support {

// The process's time zone set for a while, as `TZ` sets it (`TZ` unset for a null zone); with a zone folder,
// `TZDIR` names it too.
class TimeZoneOverride {
public:
    explicit TimeZoneOverride(const char* zone, const char* folder = nullptr)
        : zone_(set("TZ", zone)), folder_(folder ? set("TZDIR", folder) : std::nullopt), folderSet_(folder) {
        tzset();
    }
    ~TimeZoneOverride() {
        put("TZ", zone_);
        if (folderSet_) put("TZDIR", folder_);
        tzset();
    }
    TimeZoneOverride(const TimeZoneOverride&) = delete;
    TimeZoneOverride& operator=(const TimeZoneOverride&) = delete;

private:
    // Sets the variable, answering its value before.
    static std::optional<std::string> set(const char* variable, const char* value) {
        std::optional<std::string> before;
        if (const char* held = std::getenv(variable)) before = held;
        put(variable, value ? std::optional<std::string>(value) : std::nullopt);
        return before;
    }
    // Sets the variable to `value`, or unsets it for none.
    static void put(const char* variable, const std::optional<std::string>& value) {
        if (value) {
            setenv(variable, value->c_str(), 1);
        } else {
            unsetenv(variable);
        }
    }

    std::optional<std::string> zone_;
    std::optional<std::string> folder_;
    bool folderSet_;
};

}  // namespace nimbrel::testing_support
