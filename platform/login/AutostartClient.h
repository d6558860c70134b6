#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace nimbrel {

// Why the autostart entry could not be changed, in words for the log.
struct AutostartError {
    std::string reason;

    bool operator==(const AutostartError&) const = default;
};

// The desktop's list of programs started when the user logs in, as far as this program's own entry
// goes. Every call is synchronous, and calls may come from two threads at once: the login service
// changes the item on its disk thread while the main thread reads whether it is registered.
class AutostartClient {
public:
    virtual ~AutostartClient() = default;

    // Whether the program is started at login now.
    virtual bool isRegistered() const = 0;
    // Makes `executable` start at login; an error leaves the previous entry, or none, in place.
    virtual std::optional<AutostartError> registerExecutable(const std::filesystem::path& executable) = 0;
    // Stops the program from starting at login; nothing to remove is no error.
    virtual std::optional<AutostartError> unregister() = 0;
};

}  // namespace nimbrel
