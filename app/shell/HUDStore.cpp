/*
 * Turns router outputs and user input into inputs for the state machine, and the machine's
 * transitions into published state. Every mode change goes through apply(), the one place that
 * writes mode_; it resets the state that depends on an open island, runs the effects and then
 * tells the router and the mode observers. The handlers around it keep activeEvent_ and lastEvent_
 * in step with the router, which hears of completions and deferrals through detached tasks.
 * Callbacks and settings belong in place before startConsuming(), because the first output may
 * already need them.
 */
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

// The router, id and mode are taken by value, so the coroutine owns them and may outlive the call,
// and the store, that started it.
Task deferInRouter(SerialEventRouter router, Uuid id, HUDMode actualMode) {
    co_await router.deferPresentation(id, actualMode);
}

Task completeInRouterTask(SerialEventRouter router, Uuid id) {
    co_await router.completePresentation(id);
}

// A peek does not count as closed, so a transition to one leaves the text entry and drag flags
// alone in apply().
bool isClosed(const HUDMode& mode) {
    return mode.kind() == HUDMode::Kind::compact || mode.kind() == HUDMode::Kind::hidden;
}

}  // namespace

// make_shared needs a public constructor; the Passkey argument keeps other code from calling it.
std::shared_ptr<HUDStore> HUDStore::create(SerialEventRouter router, TimeSource& timeSource, Executor& mainExecutor) {
    return std::make_shared<HUDStore>(Passkey(), std::move(router), timeSource, mainExecutor);
}

HUDStore::HUDStore(Passkey, SerialEventRouter router, TimeSource& timeSource, Executor& mainExecutor)
    : router_(std::move(router)), timeSource_(timeSource), mainExecutor_(mainExecutor) {}

// --- Main loop ---------------------------------------------------------------------------------------

Task HUDStore::consumeOutputs(WeakReference<HUDStore> owner, SerialEventRouter router) {
    // The coroutine holds its own copy of the router and only a weak reference to the store, so a
    // suspended loop does not keep the store alive.
    const std::shared_ptr<EventRouter::OutputStream> stream = co_await router.outputs();
    while (auto output = co_await stream->next()) {
        // Looked up again for every output, because the store may have gone while the loop was
        // suspended.
        HUDStore* const store = owner.get();
        if (!store) {
            co_return;
        }
        store->handle(*output);
    }
}

// The hop after the sleep keeps the time-out out of the transition that scheduled it, even when the
// sleep ends at once.
Task HUDStore::runPeekTimeout(WeakReference<HUDStore> owner, TimeSource& clock, Executor& mainExecutor,
                              Duration duration, Uuid id) {
    co_await clock.sleepFor(duration);
    co_await resumeOn(mainExecutor);
    // The store may have gone during the sleep or the hop. The id travels with the input so that
    // the machine can tell which event the time-out was for.
    if (HUDStore* const store = owner.get()) {
        store->apply(HUDInput::presentationTimedOut(id));
    }
}

void HUDStore::startConsuming() {
    affinity_.check();
    consumeTask_ = spawn(consumeOutputs(lifetime_.weak(), router_));
}

void HUDStore::stop() {
    affinity_.check();
    // Replacing a handle with an empty one ends its task. Detached requests to the router are not
    // held here and so are not affected.
    consumeTask_ = TaskHandle();
    peekTimeoutTask_ = TaskHandle();
}

void HUDStore::handle(const RouterOutput& output) {
    affinity_.check();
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
    // Validation comes before the machine sees the event, so a refused event changes no state
    // here; completing it tells the router that it is done with.
    if (!presentationValidators_.allAccept(event)) {
        completeInRouter(event.id());
        return;
    }
    if (!apply(HUDInput::eventPresented(event.id(), effectivePeekDurationFor(event)))) {
        // Handed back once: the router keeps it until the island reports another mode.
        deferRouterPresentation(event.id());
        return;
    }
    logHUDPresented(rawValue(event.kind()), event.semanticKey());
    // Set only after apply(): its effects may complete the event shown before, which clears
    // activeEvent_ by id. Mode observers called from within apply() therefore do not see the new
    // event yet.
    activeEvent_.set(event);
    lastEvent_.set(event);
    presentEventObservers_.notify(event);
    presentationObservers_.notify(event);
}

void HUDStore::handleUpdate(const HUDEvent& event) {
    const std::optional<HUDEvent>& active = activeEvent_.value();
    // An update counts only for the event shown now; one for any other event is handed back to the
    // router like a presentation the machine ignored.
    if (!active || active->id() != event.id()) {
        deferRouterPresentation(event.id());
        return;
    }
    activeEvent_.set(event);
    lastEvent_.set(event);
    // While this event peeks, the machine receives it again with a peek time worked out from the
    // new content. In any other mode only the published event changes.
    if (mode_.value() == HUDMode::peek(event.id())) {
        apply(HUDInput::eventPresented(event.id(), effectivePeekDurationFor(event)));
    }
}

void HUDStore::handleDismiss(const Uuid& id, DismissReason reason) {
    const std::optional<HUDEvent>& active = activeEvent_.value();
    if (active && active->id() == id) {
        // Cleared before apply(), so mode observers called by that transition no longer find the
        // dismissed event.
        activeEvent_.set(std::nullopt);
        apply(HUDInput::eventDismissedExternally(id));
    }
    const std::optional<HUDEvent>& last = lastEvent_.value();
    // For any reason but a drop, lastEvent_ stays, so the views can go on showing an event whose
    // presentation has ended.
    if (last && last->id() == id && reason == DismissReason::dropped) {
        lastEvent_.set(std::nullopt);
    }
}

// Outputs were lost on the way: the router's active event is all that counts now. The event shown
// here that the router no longer holds never ended there through this store, so the router dropped it
// or took it back; it ends here as a dropped one would, without a completion for the router.
void HUDStore::handleResync(const std::optional<HUDEvent>& routerActive) {
    logHUDNotice("resynchronised with the router after lost outputs");
    // A copy, not a reference as elsewhere: handleDismiss() empties activeEvent_ and still uses
    // the id afterwards.
    const std::optional<HUDEvent> active = activeEvent_.value();
    // The same event on both sides needs no new presentation: equal content is left alone, changed
    // content goes through as an update. With different ids, the old event is ended first and the
    // router's is then presented like any other, validators included.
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
    return effectivePeekDuration(event, peekDurationOverrides_.value(), basePeekDuration_.value(),
                                 extendedTimeouts_.value());
}

void HUDStore::deferRouterPresentation(const Uuid& id) {
    // Read here rather than in the task, so the router gets the mode that held when the event was
    // handed back.
    const HUDMode mode = mode_.value();
    logHUDNotice("deferred presentation after mode reconciliation");
    spawn(deferInRouter(router_, id, mode)).detach();
}

void HUDStore::completeInRouter(const Uuid& id) {
    spawn(completeInRouterTask(router_, id)).detach();
}

bool HUDStore::apply(const HUDInput& input) {
    affinity_.check();
    // The machine decides first; without a transition nothing is published and no effect runs.
    // Callers rely on the result, as handlePresent() does to choose between showing an event and
    // deferring it.
    const std::optional<HUDTransition> transition = machine_.apply(input);
    if (!transition) {
        return false;
    }
    mode_.set(transition->to);
    expansionSource_.set(machine_.expansionSource());
    const HUDMode mode = transition->to;
    if (isClosed(mode)) {
        // Closing ends a text entry without running its cancel callback; only Escape runs it.
        textEntryIsActive_.set(false);
        onCancelTextEntry_ = nullptr;
        keyboardMode_.set(false);
        outboundDragIsActive_.set(false);
    } else if (keyboardModePreferred_.value() && mode.isOpen()) {
        keyboardMode_.set(true);
    }
    if (!mode.isOpen()) {
        // Once the island is no longer open, a late report that its expansion animation settled
        // must not match.
        pendingExpansionGeneration_.reset();
    }
    // Effects run before the mode observers are notified, so a focus return that clears
    // keyboardMode_ is already part of what they are told.
    for (const HUDEffect& effect : transition->effects) {
        run(effect);
    }
    spawn(noteModeInRouter(router_, mode)).detach();
    notifyModeObservers();
    return true;
}

void HUDStore::notifyModeObservers() {
    affinity_.check();
    // Copied first, so all observers in one round get the same pair even if one of them changes
    // the store.
    const HUDMode mode = mode_.value();
    const bool keyboardMode = keyboardMode_.value();
    modeObservers_.notify(mode, keyboardMode);
}

void HUDStore::run(const HUDEffect& effect) {
    switch (effect.kind()) {
    case HUDEffect::Kind::schedulePeekTimeout:
        // The store holds one peek timer: assigning the new handle replaces the previous one. This
        // kind of effect must carry both a duration and an event id, as both are dereferenced
        // unchecked.
        peekTimeoutTask_ =
            spawn(runPeekTimeout(lifetime_.weak(), timeSource_, mainExecutor_, *effect.duration(), *effect.eventID()));
        return;
    case HUDEffect::Kind::completePresentation: {
        const Uuid id = *effect.eventID();
        const std::optional<HUDEvent>& active = activeEvent_.value();
        // Cleared only when the ids match, so completing an older event leaves a newer one in
        // place. The router is told either way.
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
        // No notification here: apply() notifies the mode observers after the last effect.
        keyboardMode_.set(false);
        if (onReturnFocus_) {
            onReturnFocus_();
        }
        return;
    }
}

void HUDStore::dismissActiveEvent() {
    affinity_.check();
    if (!activeEvent_.value()) {
        apply(HUDInput::collapseRequested());
        return;
    }
    // The id is copied before activeEvent_ is emptied, because the router and the machine still
    // need it.
    const Uuid id = activeEvent_.value()->id();
    activeEvent_.set(std::nullopt);
    completeInRouter(id);
    // A peek exists for its event and ends with it, while an open island is asked to collapse. In
    // a closed mode the machine has nothing to do.
    if (mode_.value().kind() == HUDMode::Kind::peek) {
        apply(HUDInput::eventDismissedExternally(id));
    } else if (isOpen()) {
        apply(HUDInput::collapseRequested());
    }
}

void HUDStore::deactivate() {
    affinity_.check();
    // The event is completed here whether or not the machine then accepts the input.
    if (activeEvent_.value()) {
        const Uuid id = activeEvent_.value()->id();
        activeEvent_.set(std::nullopt);
        completeInRouter(id);
    }
    apply(HUDInput::deactivate());
}

// --- User input --------------------------------------------------------------------------------------

void HUDStore::hoverChanged(bool isInside) {
    affinity_.check();
    // Read before the new value is set, so onPointerArrived_ runs only on a change from outside to
    // inside, not on repeated reports from inside.
    const bool wasInside = pointerHovering_.value();
    pointerHovering_.set(isInside);
    if (!isInside) {
        // Leaving never closes an island in which text is being entered or from which an item is
        // being dragged out.
        if (!textEntryIsActive_.value() && !outboundDragIsActive_.value()) {
            apply(HUDInput::hoverExited());
        }
        return;
    }
    if (!wasInside && !expandOnHover_.value() && mode_.value().kind() == HUDMode::Kind::compact && onPointerArrived_) {
        onPointerArrived_();
    }
    // A new expansion generation starts only if this input caused a transition and the island
    // ended up expanded.
    if (expandOnHover_.value() && apply(HUDInput::hoverEntered()) && mode_.value().kind() == HUDMode::Kind::expanded) {
        beginUserExpansion();
    }
}

void HUDStore::toggleViaHotkey() {
    affinity_.check();
    // Taken before apply(), which changes the mode: only a toggle that opens the island takes
    // keyboard focus and counts as a user expansion.
    const bool wasOpen = isOpen();
    if (apply(HUDInput::hotkeyToggled()) && !wasOpen) {
        keyboardMode_.set(true);
        // apply() has already notified the observers, possibly with keyboard mode still off; this
        // second round carries the focus just taken.
        notifyModeObservers();
        beginUserExpansion();
    }
}

void HUDStore::escapePressed() {
    affinity_.check();
    if (!textEntryIsActive_.value()) {
        apply(HUDInput::escapePressed());
        return;
    }
    // Taken out first, because endTextEntry() drops the stored callback. It runs last, when the
    // entry is over, so it may begin a new one without that being undone. The machine does not see
    // this Escape; the next one reaches it.
    const Callback onCancel = std::exchange(onCancelTextEntry_, nullptr);
    endTextEntry();
    if (onCancel) {
        onCancel();
    }
}

void HUDStore::beginTextEntry(Callback onCancel) {
    affinity_.check();
    if (!isOpen()) {
        return;
    }
    textEntryIsActive_.set(true);
    // Beginning again during an entry replaces the earlier callback without running it.
    onCancelTextEntry_ = std::move(onCancel);
    if (!keyboardMode_.value()) {
        keyboardMode_.set(true);
        notifyModeObservers();
    }
}

void HUDStore::endTextEntry() {
    affinity_.check();
    // Makes a late call harmless, for instance from a text field that stops editing after apply()
    // has closed the island and cleared the flag.
    if (!textEntryIsActive_.value()) {
        return;
    }
    textEntryIsActive_.set(false);
    onCancelTextEntry_ = nullptr;
    // An island opened by the hot key, or one that prefers keyboard focus, keeps it.
    if (expansionSource_.value() != ExpansionSource::hotkey && !keyboardModePreferred_.value() &&
        keyboardMode_.value()) {
        keyboardMode_.set(false);
        notifyModeObservers();
    }
}

void HUDStore::beginOutboundDrag() {
    affinity_.check();
    if (isOpen()) {
        outboundDragIsActive_.set(true);
    }
}

void HUDStore::endOutboundDrag() {
    affinity_.check();
    outboundDragIsActive_.set(false);
}

void HUDStore::beginUserExpansion() {
    affinity_.check();
    const std::uint64_t generation = expansionGeneration_.value() + 1;  // wraps at the top of the range
    expansionGeneration_.set(generation);
    // With the counter at 4, this makes 5 both the published and the pending generation. A report
    // for 4 is then ignored, the first for 5 runs onExpansionSettled_, and a second for 5 finds
    // nothing pending.
    pendingExpansionGeneration_ = generation;
    userExpansionObservers_.notify();
}

void HUDStore::expansionAnimationSettled(std::uint64_t generation) {
    affinity_.check();
    if (!isOpen() || pendingExpansionGeneration_ != generation) {
        return;
    }
    // Reset before the callback, so an expansion begun inside it keeps its own pending generation.
    pendingExpansionGeneration_.reset();
    if (onExpansionSettled_) {
        onExpansionSettled_();
    }
}

// --- Wiring ------------------------------------------------------------------------------------------

Subscription HUDStore::addModeObserver(ModeObserver observer) {
    affinity_.check();
    return modeObservers_.add(std::move(observer));
}

Subscription HUDStore::addPresentEventObserver(PresentationObserver observer) {
    affinity_.check();
    return presentEventObservers_.add(std::move(observer));
}

Subscription HUDStore::addPresentationObserver(PresentationObserver observer) {
    affinity_.check();
    return presentationObservers_.add(std::move(observer));
}

Subscription HUDStore::addPresentationValidator(PresentationValidator validator) {
    affinity_.check();
    return presentationValidators_.add(std::move(validator));
}

Subscription HUDStore::addUserExpansionObserver(Callback observer) {
    affinity_.check();
    return userExpansionObservers_.add(std::move(observer));
}

void HUDStore::setOnReturnFocus(Callback callback) {
    // There is one slot: a later callback replaces the earlier one, and an empty one turns the
    // call off, since run() tests it first. The two setters below work the same way.
    affinity_.check();
    onReturnFocus_ = std::move(callback);
}

void HUDStore::setOnExpansionSettled(Callback callback) {
    affinity_.check();
    onExpansionSettled_ = std::move(callback);
}

void HUDStore::setOnPointerArrived(Callback callback) {
    affinity_.check();
    onPointerArrived_ = std::move(callback);
}

// --- Settings ----------------------------------------------------------------------------------------

void HUDStore::applySettings(const HUDStoreSettings& settings) {
    affinity_.check();
    // The values are set one after another, so an observer of an early one may still read old
    // values of the later ones. A peek timer already running is not rescheduled: if the base goes
    // from 2500 ms to 4000 ms during a peek, that peek keeps its time and the new base counts from
    // the next event presented or updated. A changed keyboard preference likewise takes effect at
    // the next transition or the end of a text entry.
    basePeekDuration_.set(settings.basePeekDuration);
    extendedTimeouts_.set(settings.extendedTimeouts);
    idleContent_.set(settings.idleContent);
    keyboardModePreferred_.set(settings.keyboardModePreferred);
    expandOnHover_.set(settings.expandOnHover);
    peekDurationOverrides_.set(settings.peekDurationOverrides);
}

}  // namespace nimbrel
