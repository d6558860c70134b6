#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace nimbrel {

// Carries the check that a finished countdown's island delivery is still wanted to the moment the
// island presents it, since the router may queue the event behind others. Holds the last island
// delivery's key and check until the next one overwrites them or shutdown clears them. Main thread
// only.
class TimerCompletionPresentationGate {
public:
    void set(std::string semanticKey, std::function<bool()> allowed) {
        semanticKey_ = std::move(semanticKey);
        allowed_ = std::move(allowed);
    }
    void clear() {
        semanticKey_.reset();
        allowed_ = nullptr;
    }

    // The gate's check decides for the event of its own key; a gate without one passes.
    bool allows(const std::string& semanticKey) const { return semanticKey_ != semanticKey || !allowed_ || allowed_(); }

private:
    std::optional<std::string> semanticKey_;
    std::function<bool()> allowed_;
};

}  // namespace nimbrel
