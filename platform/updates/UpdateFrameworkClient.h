#pragma once

#include <memory>
#include <optional>

#include "platform/updates/AppUpdateDriver.h"

namespace nimbrel {

// An update framework that installs the program in place: its accepted configuration, and a new driver
// for it. Obtained from the client set; absent where the system has no such framework.
class UpdateFrameworkClient {
public:
    virtual ~UpdateFrameworkClient() = default;

    // None when the framework's settings do not meet the rules: no driver is then ever made.
    virtual std::optional<AppUpdateConfiguration> configuration() const = 0;
    virtual std::unique_ptr<AppUpdateDriver> makeDriver(const AppUpdateConfiguration& configuration) = 0;

protected:
    UpdateFrameworkClient() = default;
};

}  // namespace nimbrel
