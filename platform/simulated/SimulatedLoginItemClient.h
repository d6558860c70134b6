#pragma once

#include <filesystem>
#include <optional>

#include "platform/login/LoginItemClient.h"

namespace nimbrel {

// The login item of a simulated run: kept in memory for the run, never written anywhere.
class SimulatedLoginItemClient final : public LoginItemClient {
public:
    bool isRegistered() const override { return registered_.has_value(); }
    std::optional<LoginItemError> registerExecutable(const std::filesystem::path& executable) override {
        registered_ = executable;
        return std::nullopt;
    }
    std::optional<LoginItemError> unregister() override {
        registered_.reset();
        return std::nullopt;
    }

private:
    // The executable started at login, while there is one.
    std::optional<std::filesystem::path> registered_;
};

}  // namespace nimbrel
