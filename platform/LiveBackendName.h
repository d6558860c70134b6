#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace nimbrel {

// A backend name for the diagnostics report that `backend` gives anew at each report (where its state
// shows in it), and `gone` once the backend itself is gone.
template <typename Backend>
std::function<std::string()> liveBackendName(const std::shared_ptr<Backend>& backend, std::string gone) {
    return [weakBackend = std::weak_ptr(backend), gone = std::move(gone)] {
        const auto alive = weakBackend.lock();
        return alive ? alive->backendName() : gone;
    };
}

}  // namespace nimbrel
