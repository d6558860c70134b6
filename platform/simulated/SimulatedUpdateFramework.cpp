/*
 * Plays an update framework out of one shared State, which holds the settings, the events to
 * replay, the switches and the counters. The framework hands that state to the drivers it makes; a
 * driver's start puts its handler there, and the framework's own reports go to whichever handler
 * was put there last. Events of a check and availability changes travel through the main executor,
 * while reports run the handler within the call. Queued tasks hold the handler weakly, so a stop
 * silences what is still waiting.
 */
#include "platform/simulated/SimulatedUpdateFramework.h"

#include "core/updates/UpdateErrorPresentation.h"
#include "core/updates/UpdateServiceHost.h"

namespace nimbrel {

// Held by shared pointer in the framework and in each driver, so a driver can still read its
// switches and count its checks after the framework object is gone.
struct SimulatedUpdateFramework::State {
    std::shared_ptr<Executor> main;
    std::vector<AppUpdateDriverEvent> cycle;
    nlohmann::json information;
    bool startFails = false;
    bool canCheck = true;
    int driversMade = 0;
    int checksRequested = 0;
    // The handler of the driver started last, while it is not stopped.
    std::shared_ptr<AppUpdateDriver::EventHandler> started{};
};

namespace {

class SimulatedUpdateDriver final : public AppUpdateDriver {
public:
    explicit SimulatedUpdateDriver(std::shared_ptr<SimulatedUpdateFramework::State> state) : state_(std::move(state)) {}

    // Assigns into the shared function object and leaves the pointer alone, so a handler set after
    // start() is still the one that state_->started points to.
    void setOnEvent(EventHandler handler) override { *handler_ = std::move(handler); }
    bool canCheckForUpdates() const override { return running_ && state_->canCheck; }

    bool start() override {
        // A refused start leaves `started` as it was: a driver started earlier goes on receiving
        // the reports.
        if (state_->startFails) return false;
        running_ = true;
        state_->started = handler_;
        return true;
    }

    void checkForUpdates() override {
        if (!running_) return;
        ++state_->checksRequested;
        // Weak, so that events still queued when stop() lets go of the handler come to nothing.
        // With a cycle of three events, a stop after the first leaves the other two tasks to run
        // without calling anyone.
        std::weak_ptr<EventHandler> handler = handler_;
        for (const AppUpdateDriverEvent& event : state_->cycle) {
            state_->main->post([handler, event] {
                if (const auto live = handler.lock(); live && *live) (*live)(event);
            });
        }
    }

    void stop() override {
        // Another driver may have started since, and its handler must stay; the shared pointer is
        // cleared only when it is this driver's own.
        if (state_->started == handler_) state_->started.reset();
        // Replacing the handler expires the weak pointers in queued tasks. A fresh empty one, not
        // null, keeps setOnEvent() free to dereference it.
        handler_ = std::make_shared<EventHandler>();
    }

private:
    std::shared_ptr<SimulatedUpdateFramework::State> state_;
    std::shared_ptr<EventHandler> handler_ = std::make_shared<EventHandler>();
    bool running_ = false;
};

}  // namespace

std::vector<AppUpdateDriverEvent> SimulatedUpdateFramework::demoCycle() {
    return {AppUpdateDriverEvent::found("1.1.0 (2)")};
}

nlohmann::json SimulatedUpdateFramework::demoInformation() {
    using Keys = AppUpdateConfiguration;
    nlohmann::json info = nlohmann::json::object();
    info[Keys::feedURLKey] = "https://" + std::string(updateServiceHost) + "/nimbrel/appcast.xml";
    info[Keys::publicKeyKey] = "bmltYnJlbC1yZWxlYXNlLXNpZ25pbmcta2V5LTMyYiE=";
    info[Keys::verifyBeforeExtractionKey] = true;
    info[Keys::requireSignedFeedKey] = true;
    info[Keys::automaticChecksKey] = false;
    info[Keys::automaticallyUpdateKey] = false;
    info[Keys::allowsAutomaticUpdatesKey] = false;
    info[Keys::systemProfilingKey] = false;
    return info;
}

SimulatedUpdateFramework::SimulatedUpdateFramework(std::shared_ptr<Executor> main,
                                                   std::vector<AppUpdateDriverEvent> cycle, nlohmann::json information)
    : state_(std::make_shared<State>(
          State{.main = std::move(main), .cycle = std::move(cycle), .information = std::move(information)})) {}

std::optional<AppUpdateConfiguration> SimulatedUpdateFramework::configuration() const {
    return AppUpdateConfiguration::from(state_->information);
}

std::unique_ptr<AppUpdateDriver> SimulatedUpdateFramework::makeDriver(const AppUpdateConfiguration&) {
    ++state_->driversMade;
    return std::make_unique<SimulatedUpdateDriver>(state_);
}

void SimulatedUpdateFramework::setStartFails(bool fails) {
    state_->startFails = fails;
}

void SimulatedUpdateFramework::setCanCheck(bool canCheck) {
    state_->canCheck = canCheck;
    // The handler is chosen now, not when the task runs: a driver started in between is not told,
    // but reads the new value through canCheckForUpdates().
    std::weak_ptr<AppUpdateDriver::EventHandler> handler = state_->started;
    state_->main->post([handler, canCheck] {
        if (const auto live = handler.lock(); live && *live) (*live)(AppUpdateDriverEvent::availability(canCheck));
    });
}

void SimulatedUpdateFramework::report(const AppUpdateDriverEvent& event) {
    // The local copy keeps the handler alive through the call, even if the handler stops its own
    // driver and so resets `started`.
    if (const auto handler = state_->started; handler && *handler) (*handler)(event);
}

void SimulatedUpdateFramework::reportError(const UpdateFrameworkError& error) {
    if (error.isManualOnlyRefusal()) return;
    using Kind = UpdateErrorPresentation::Result::Kind;
    const UpdateErrorPresentation::Result result = UpdateErrorPresentation::classify(error);
    // Only a failure carries details on to the driver's handler; the other two kinds become bare
    // events.
    switch (result.kind) {
    case Kind::noUpdate:
        return report(AppUpdateDriverEvent::of(AppUpdateDriverEvent::Kind::noUpdate));
    case Kind::cancelled:
        return report(AppUpdateDriverEvent::of(AppUpdateDriverEvent::Kind::cancelled));
    case Kind::failure:
        return report(AppUpdateDriverEvent::failedWith(result.failure));
    }
}

int SimulatedUpdateFramework::driversMade() const {
    return state_->driversMade;
}

int SimulatedUpdateFramework::checksRequested() const {
    return state_->checksRequested;
}

}  // namespace nimbrel
