#pragma once

#include <functional>

#include "platform/hotkey/GlobalKeyGrabClient.h"

namespace nimbrel {

// The hot key of a desktop that offers no key grab for the whole desktop (no X server): every grab is
// refused as unavailable, and no press ever comes.
class UnavailableGlobalKeyGrabClient final : public GlobalKeyGrabClient {
public:
    KeyGrabResult grab(const HotKeyCombination&) override { return {KeyGrabResult::Status::unavailable, 0}; }
    void release() override {}
    void listen(std::function<void()>) override {}
    void stopListening() override {}
    bool isListening() const override { return false; }
};

}  // namespace nimbrel
