#pragma once

#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/login/AutostartClient.h"

namespace nimbrel {

// The autostart entry of a simulated run: kept in memory for the run, never written anywhere. Its one value
// is read and changed under a lock, from any thread.
class SimulatedAutostartClient final : public AutostartClient {
public:
    bool isRegistered() const override {
        const std::lock_guard lock(mutex_);
        return registered_.has_value();
    }
    std::optional<AutostartError> registerExecutable(const std::filesystem::path& executable) override {
        const std::lock_guard lock(mutex_);
        registered_ = executable;
        return std::nullopt;
    }
    std::optional<AutostartError> unregister() override {
        const std::lock_guard lock(mutex_);
        registered_.reset();
        return std::nullopt;
    }

private:
    mutable std::mutex mutex_;
    // The executable started at login, while there is one.
    std::optional<std::filesystem::path> registered_;
};

}  // namespace nimbrel
