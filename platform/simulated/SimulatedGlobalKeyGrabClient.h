#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/hotkey/GlobalKeyGrabClient.h"

namespace nimbrel {

// The hot key where there is no X11 desktop: every combination can be had, and press() stands in for
// the person pressing the grabbed one.
class SimulatedGlobalKeyGrabClient final : public GlobalKeyGrabClient {
public:
    KeyGrabResult grab(const HotKeyCombination& combination) override {
        grabbed_ = combination;
        return {};
    }
    void release() override { grabbed_.reset(); }
    void listen(std::function<void()> onPress) override { onPress_ = std::move(onPress); }
    void stopListening() override { onPress_ = nullptr; }
    bool isListening() const override { return onPress_ != nullptr; }

    const std::optional<HotKeyCombination>& grabbed() const { return grabbed_; }
    // A press of the grabbed combination; nothing while none is grabbed or no one listens.
    void press() const {
        if (grabbed_ && onPress_) {
            onPress_();
        }
    }

private:
    std::optional<HotKeyCombination> grabbed_;
    std::function<void()> onPress_;
};

}  // namespace nimbrel
