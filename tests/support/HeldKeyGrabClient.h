#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <utility>

#include "platform/hotkey/GlobalKeyGrabClient.h"

namespace nimbrel::testing_support {

// The desktop's key grabs while another client holds the keys in `held`, whatever their modifiers.
class HeldKeyGrabClient final : public GlobalKeyGrabClient {
public:
    std::set<std::uint32_t> held;

    KeyGrabResult grab(const HotKeyCombination& combination) override {
        return held.contains(combination.keyCode) ? KeyGrabResult{KeyGrabResult::Status::inUse, 10} : KeyGrabResult{};
    }
    void release() override {}
    void listen(std::function<void()> onPress) override { onPress_ = std::move(onPress); }
    void stopListening() override { onPress_ = nullptr; }
    bool isListening() const override { return onPress_ != nullptr; }

private:
    std::function<void()> onPress_;
};

}  // namespace nimbrel::testing_support
