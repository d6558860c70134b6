#include "app/shell/HUDStore.h"

#include <utility>

#include "app/shell/EffectivePeekDuration.h"
#include "app/shell/HUDLog.h"
#include "core/concurrency/ResumeOn.h"

namespace nimbrel {

namespace {

// Requests to the router: each runs on its own, and nobody waits for it.
Task noteModeInRouter(SerialEventRouter router, HUDMode mode) {
    co_await router.noteMode(mode);
}

Task deferInRouter(SerialEventRouter router, Uuid id, HUDMode actualMode) {
    co_await router.deferPresentation(id, actualMode);
}

Task completeInRouterTask(SerialEventRouter router, Uuid id) {
    co_await router.completePresentation(id);
}

bool isClosed(const HUDMode& mode) {
    return mode.kind() == HUDMode::Kind::compact || mode.kind() == HUDMode::Kind::hidden;
}

}  // namespace

std::shared_ptr<HUDStore> HUDStore::create(SerialEventRouter router, TimeSource& timeSource, Executor& mainExecutor) {
    return std::make_shared<HUDStore>(Passkey(), std::move(router), timeSource, mainExecutor);
}

HUDStore::HUDStore(Passkey, SerialEventRouter router, TimeSource& timeSource, Executor& mainExecutor)
    : router_(std::move(router)), timeSource_(timeSource), mainExecutor_(mainExecutor) {}

// --- Main loop ---------------------------------------------------------------------------------------

Task HUDStore::consumeOutputs(std::weak_ptr<HUDStore> owner, SerialEventRouter router) {
    const std::shared_ptr<EventRouter::OutputStream> stream = co_await router.outputs();
    while (auto output = co_await stream->next()) {
        const std::shared_ptr<HUDStore> store = owner.lock();
        if (!store) {
            co_return;
        }
        store->handle(*output);
    }
}

// The hop after the sleep keeps the time-out out of the transition that scheduled it, even when the
// sleep ends at once.
Task HUDStore::runPeekTimeout(std::weak_ptr<HUDStore> owner, TimeSource& clock, Executor& mainExecutor,
                              Duration duration, Uuid id) {
    co_await clock.sleepFor(duration);
    co_await resumeOn(mainExecutor);
    if (const std::shared_ptr<HUDStore> store = owner.lock()) {
        store->apply(HUDInput::presentationTimedOut(id));
    }
}

void HUDStore::startConsuming() {
    consumeTask_ = spawn(consumeOutputs(weak_from_this(), router_));
}

void HUDStore::stop() {
    consumeTask_ = TaskHandle();
    peekTimeoutTask_ = TaskHandle();
}

void HUDStore::handle(const RouterOutput& output) {
    switch (output.kind()) {
    case RouterOutput::Kind::present:
        handlePresent(*output.event());
        return;
    case RouterOutput::Kind::update:
        handleUpdate(*output.event());
        return;
    case RouterOutput::Kind::dismiss:
        handleDismiss(output.eventID(), *output.dismissReason());
        return;
    case RouterOutput::Kind::resync:
        handleResync(output.event());
        return;
    }
}

void HUDStore::handlePresent(const HUDEvent& event) {
    // Copies: a callback may append to the lists while they are being walked.
    const auto validators = presentationValidators_;
    for (const PresentationValidator& validator : validators) {
        if (!validator(event)) {
            completeInRouter(event.id());
            return;
        }
    }
    if (!apply(HUDInput::eventPresented(event.id(), effectivePeekDurationFor(event)))) {
        // Handed back once: the router keeps it until the island reports another mode.
        deferRouterPresentation(event.id());
        return;
    }
    activeEvent_.set(event);
    lastEvent_.set(event);
    if (onPresentEvent_) {
        onPresentEvent_(event);
    }
    const auto observers = presentationObservers_;
    for (const PresentationObserver& observer : observers) {
        observer(event);
    }
}

void HUDStore::handleUpdate(const HUDEvent& event) {
    const std::optional<HUDEvent>& active = activeEvent_.value();
    if (!active || active->id() != event.id()) {
        deferRouterPresentation(event.id());
        return;
    }
    activeEvent_.set(event);
    lastEvent_.set(event);
    if (mode_.value() == HUDMode::peek(event.id())) {
        apply(HUDInput::eventPresented(event.id(), effectivePeekDurationFor(event)));
    }
}

void HUDStore::handleDismiss(const Uuid& id, DismissReason reason) {
    const std::optional<HUDEvent>& active = activeEvent_.value();
    if (active && active->id() == id) {
        activeEvent_.set(std::nullopt);
        apply(HUDInput::eventDismissedExternally(id));
    }
    const std::optional<HUDEvent>& last = lastEvent_.value();
    if (last && last->id() == id && reason == DismissReason::dropped) {
        lastEvent_.set(std::nullopt);
    }
}

// Outputs were lost on the way: the router's active event is all that counts now. The event shown
// here that the router no longer holds never ended there through this store, so the router dropped it
// or took it back; it ends here as a dropped one would, without a completion for the router.
void HUDStore::handleResync(const std::optional<HUDEvent>& routerActive) {
    logHUDNotice("resynchronised with the router after lost outputs");
    const std::optional<HUDEvent> active = activeEvent_.value();
    if (active && routerActive && active->id() == routerActive->id()) {
        if (*active != *routerActive) {
            handleUpdate(*routerActive);
        }
        return;
    }
    if (active) {
        handleDismiss(active->id(), DismissReason::dropped);
    }
    if (routerActive) {
        handlePresent(*routerActive);
    }
}

Duration HUDStore::effectivePeekDurationFor(const HUDEvent& event) const {
    return effectivePeekDuration(event, peekDurationOverrides.value(), basePeekDuration.value(),
                                 extendedTimeouts.value());
}

void HUDStore::deferRouterPresentation(const Uuid& id) {
    const HUDMode mode = mode_.value();
    logHUDNotice("deferred presentation after mode reconciliation");
    spawn(deferInRouter(router_, id, mode)).detach();
}

void HUDStore::completeInRouter(const Uuid& id) {
    spawn(completeInRouterTask(router_, id)).detach();
}

bool HUDStore::apply(const HUDInput& input) {
    const std::optional<HUDTransition> transition = machine_.apply(input);
    if (!transition) {
        return false;
    }
    mode_.set(transition->to);
    expansionSource_.set(machine_.expansionSource());
    const HUDMode mode = transition->to;
    if (isClosed(mode)) {
        textEntryIsActive_.set(false);
        onCancelTextEntry_ = nullptr;
        keyboardMode_.set(false);
        outboundDragIsActive.set(false);
    } else if (keyboardModePreferred.value() && mode.isOpen()) {
        keyboardMode_.set(true);
    }
    if (!mode.isOpen()) {
        pendingExpansionGeneration_.reset();
    }
    for (const HUDEffect& effect : transition->effects) {
        run(effect);
    }
    spawn(noteModeInRouter(router_, mode)).detach();
    notifyModeObservers();
    return true;
}

void HUDStore::notifyModeObservers() {
    const HUDMode mode = mode_.value();
    const bool keyboardMode = keyboardMode_.value();
    const auto observers = modeObservers_;
    for (const ModeObserver& observer : observers) {
        observer(mode, keyboardMode);
    }
}

void HUDStore::run(const HUDEffect& effect) {
    switch (effect.kind()) {
    case HUDEffect::Kind::schedulePeekTimeout:
        peekTimeoutTask_ = spawn(
            runPeekTimeout(weak_from_this(), timeSource_, mainExecutor_, *effect.duration(), *effect.eventID()));
        return;
    case HUDEffect::Kind::completePresentation: {
        const Uuid id = *effect.eventID();
        const std::optional<HUDEvent>& active = activeEvent_.value();
        if (active && active->id() == id) {
            activeEvent_.set(std::nullopt);
        }
        completeInRouter(id);
        return;
    }
    case HUDEffect::Kind::cancelPeekTimeout:
        peekTimeoutTask_ = TaskHandle();
        return;
    case HUDEffect::Kind::returnFocusToPreviousApp:
        keyboardMode_.set(false);
        if (onReturnFocus_) {
            onReturnFocus_();
        }
        return;
    }
}

void HUDStore::dismissActiveEvent() {
    if (!activeEvent_.value()) {
        apply(HUDInput::collapseRequested());
        return;
    }
    const Uuid id = activeEvent_.value()->id();
    activeEvent_.set(std::nullopt);
    completeInRouter(id);
    if (mode_.value().kind() == HUDMode::Kind::peek) {
        apply(HUDInput::eventDismissedExternally(id));
    } else if (isOpen()) {
        apply(HUDInput::collapseRequested());
    }
}

void HUDStore::deactivate() {
    if (activeEvent_.value()) {
        const Uuid id = activeEvent_.value()->id();
        activeEvent_.set(std::nullopt);
        completeInRouter(id);
    }
    apply(HUDInput::deactivate());
}

// --- User input --------------------------------------------------------------------------------------

void HUDStore::hoverChanged(bool isInside) {
    const bool wasInside = pointerHovering_.value();
    pointerHovering_.set(isInside);
    if (!isInside) {
        // Leaving never closes an island in which text is being entered or from which an item is
        // being dragged out.
        if (!textEntryIsActive_.value() && !outboundDragIsActive.value()) {
            apply(HUDInput::hoverExited());
        }
        return;
    }
    if (!wasInside && !expandOnHover.value() && mode_.value().kind() == HUDMode::Kind::compact && onPointerArrived_) {
        onPointerArrived_();
    }
    if (expandOnHover.value() && apply(HUDInput::hoverEntered()) && mode_.value().kind() == HUDMode::Kind::expanded) {
        beginUserExpansion();
    }
}

void HUDStore::toggleViaHotkey() {
    const bool wasOpen = isOpen();
    if (apply(HUDInput::hotkeyToggled()) && !wasOpen) {
        keyboardMode_.set(true);
        notifyModeObservers();
        beginUserExpansion();
    }
}

void HUDStore::escapePressed() {
    if (!textEntryIsActive_.value()) {
        apply(HUDInput::escapePressed());
        return;
    }
    const Callback onCancel = std::exchange(onCancelTextEntry_, nullptr);
    endTextEntry();
    if (onCancel) {
        onCancel();
    }
}

void HUDStore::beginTextEntry(Callback onCancel) {
    if (!isOpen()) {
        return;
    }
    textEntryIsActive_.set(true);
    onCancelTextEntry_ = std::move(onCancel);
    if (!keyboardMode_.value()) {
        keyboardMode_.set(true);
        notifyModeObservers();
    }
}

void HUDStore::endTextEntry() {
    if (!textEntryIsActive_.value()) {
        return;
    }
    textEntryIsActive_.set(false);
    onCancelTextEntry_ = nullptr;
    // An island opened by the hot key, or one that prefers keyboard focus, keeps it.
    if (expansionSource_.value() != ExpansionSource::hotkey && !keyboardModePreferred.value() &&
        keyboardMode_.value()) {
        keyboardMode_.set(false);
        notifyModeObservers();
    }
}

void HUDStore::beginOutboundDrag() {
    if (isOpen()) {
        outboundDragIsActive.set(true);
    }
}

void HUDStore::beginUserExpansion() {
    const std::uint64_t generation = expansionGeneration_.value() + 1;  // wraps at the top of the range
    expansionGeneration_.set(generation);
    pendingExpansionGeneration_ = generation;
    if (onUserExpanded_) {
        onUserExpanded_();
    }
}

void HUDStore::expansionAnimationSettled(std::uint64_t generation) {
    if (!isOpen() || pendingExpansionGeneration_ != generation) {
        return;
    }
    pendingExpansionGeneration_.reset();
    if (onExpansionSettled_) {
        onExpansionSettled_();
    }
}

// --- Wiring ------------------------------------------------------------------------------------------

void HUDStore::addModeObserver(ModeObserver observer) {
    modeObservers_.push_back(std::move(observer));
}

void HUDStore::addPresentationObserver(PresentationObserver observer) {
    presentationObservers_.push_back(std::move(observer));
}

void HUDStore::addPresentationValidator(PresentationValidator validator) {
    presentationValidators_.push_back(std::move(validator));
}

void HUDStore::setOnReturnFocus(Callback callback) {
    onReturnFocus_ = std::move(callback);
}

void HUDStore::setOnPresentEvent(PresentationObserver callback) {
    onPresentEvent_ = std::move(callback);
}

void HUDStore::setOnUserExpanded(Callback callback) {
    onUserExpanded_ = std::move(callback);
}

void HUDStore::setOnExpansionSettled(Callback callback) {
    onExpansionSettled_ = std::move(callback);
}

void HUDStore::setOnPointerArrived(Callback callback) {
    onPointerArrived_ = std::move(callback);
}

}  // namespace nimbrel
