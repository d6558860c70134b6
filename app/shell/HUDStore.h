#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/shell/HUDStoreSettings.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/DismissReason.h"
#include "core/events/ExpansionSource.h"
#include "core/events/HUDEffect.h"
#include "core/events/HUDEvent.h"
#include "core/events/HUDInput.h"
#include "core/events/HUDKind.h"
#include "core/events/HUDMode.h"
#include "core/events/HUDStateMachine.h"
#include "core/events/RouterOutput.h"
#include "core/events/SerialEventRouter.h"
#include "core/events/Uuid.h"
#include "core/settings/SettingsEnumerations.h"
#include "core/time/Duration.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// The island's runtime state and its main loop. It reads the router's outputs, checks each presented
// event against the presentation validators, feeds the state machine it owns, publishes the resulting
// mode and events to the views, runs the effects of every transition (the peek timer, completion in the
// router, focus return) and reports the island's real mode back to the router. User input on the
// island (hover, hot key, Escape, text entry, drags, expansion animations) enters here too.
//
// Everything runs on the main thread (its entry points check so in debug builds). The store never waits
// for the router: each request it makes is posted as a task of its own. Its tasks hold it through its
// LifetimeGuard. Headless, it runs on a manual clock and a hand-run executor.
//
// Observable properties notify only when their value changes; expansionGeneration changes on every
// user expansion.
class HUDStore {
    // Only create() makes stores.
    class Passkey {
        friend class HUDStore;
        explicit Passkey() = default;
    };

public:
    // Told of every mode publication, with the keyboard mode at that moment.
    using ModeObservers = ObserverList<void(const HUDMode& mode, bool keyboardMode)>;
    using ModeObserver = ModeObservers::Observer;
    // Told of every successful presentation.
    using PresentationObservers = ObserverList<void(const HUDEvent& event)>;
    using PresentationObserver = PresentationObservers::Observer;
    // Asked in order whether an event may be presented: the first false completes it in the router.
    using PresentationValidators = ObserverList<bool(const HUDEvent& event)>;
    using PresentationValidator = PresentationValidators::Observer;
    using Callback = std::function<void()>;

    static constexpr Duration initialPeekDuration = HUDStoreSettings::initialPeekDuration;

    // Nothing is started: the composition root wires the callbacks, applies the settings and then
    // calls startConsuming(). The peek timer sleeps on `timeSource` and acts on `mainExecutor`; both
    // must outlive the store's tasks.
    static std::shared_ptr<HUDStore> create(SerialEventRouter router, TimeSource& timeSource, Executor& mainExecutor);

    HUDStore(Passkey, SerialEventRouter router, TimeSource& timeSource, Executor& mainExecutor);
    HUDStore(const HUDStore&) = delete;
    HUDStore& operator=(const HUDStore&) = delete;

    // For views' callbacks that may outlive the store.
    WeakReference<HUDStore> weakReference() const { return lifetime_.weak(); }

    // --- Main loop -----------------------------------------------------------------------------------

    // Starts (or restarts) reading a fresh output stream of the router.
    void startConsuming();
    // Ends the main loop and the peek timer; the mode, the events and the machine keep their values.
    void stop();

    // Feeds one input to the machine and carries out the transition. False when the machine ignored
    // the input, in which case nothing at all happens.
    bool apply(const HUDInput& input);
    // Ends the presentation of the active event at the user's or the program's request; with no
    // active event it collapses an open island.
    void dismissActiveEvent();
    // Hides the island, completing the active event in the router.
    void deactivate();
    // Calls every mode observer with the current mode and keyboard mode.
    void notifyModeObservers();

    // --- User input ----------------------------------------------------------------------------------

    // The pointer entered or left the island's hover zone.
    void hoverChanged(bool isInside);
    // The global hot key (or a command acting like it) toggles the island.
    void toggleViaHotkey();
    // Escape while the island handles keys: cancels a text entry first, otherwise collapses.
    void escapePressed();
    // A text field of the open island starts editing; `onCancel` runs if Escape cancels the entry.
    // Ignored while the island is closed.
    void beginTextEntry(Callback onCancel);
    void endTextEntry();
    // A shelf item starts being dragged out of the open island; ignored while it is closed.
    void beginOutboundDrag();
    // The drag out of the island has ended (the overlay reports it).
    void endOutboundDrag();
    // The island was opened by a user action: starts a new expansion generation.
    void beginUserExpansion();
    // The expansion animation for `generation` has finished.
    void expansionAnimationSettled(std::uint64_t generation);

    // --- Observers (each installed while its subscription lives) -------------------------------------

    [[nodiscard]] Subscription addModeObserver(ModeObserver observer);
    // Told of every successful presentation, before the presentation observers (the overlay's
    // announcement).
    [[nodiscard]] Subscription addPresentEventObserver(PresentationObserver observer);
    [[nodiscard]] Subscription addPresentationObserver(PresentationObserver observer);
    [[nodiscard]] Subscription addPresentationValidator(PresentationValidator validator);
    // Told at the end of every user expansion.
    [[nodiscard]] Subscription addUserExpansionObserver(Callback observer);

    // --- Wiring (installed once by the composition root, before startConsuming) -----------------------

    // Gives keyboard focus back to the application that was active before the island took it.
    void setOnReturnFocus(Callback callback);
    // When the animation of the pending user expansion reports that it has settled.
    void setOnExpansionSettled(Callback callback);
    // The pointer arrived on a compact island while hovering does not expand it.
    void setOnPointerArrived(Callback callback);

    // --- Observable state, written by the store --------------------------------------------------------

    ObservableReader<HUDMode> mode() const { return ObservableReader(mode_); }
    // The event presented now.
    ObservableReader<std::optional<HUDEvent>> activeEvent() const { return ObservableReader(activeEvent_); }
    // The last event presented or updated; kept after its presentation ends until the router drops it
    // (or, after lost outputs, turns out no longer to hold it).
    ObservableReader<std::optional<HUDEvent>> lastEvent() const { return ObservableReader(lastEvent_); }
    // Why the island is open; absent while it is closed.
    ObservableReader<std::optional<ExpansionSource>> expansionSource() const {
        return ObservableReader(expansionSource_);
    }
    // The island holds keyboard focus.
    ObservableReader<bool> keyboardMode() const { return ObservableReader(keyboardMode_); }
    // A text field of the open island is being edited.
    ObservableReader<bool> textEntryIsActive() const { return ObservableReader(textEntryIsActive_); }
    // Counts user expansions, wrapping.
    ObservableReader<std::uint64_t> expansionGeneration() const { return ObservableReader(expansionGeneration_); }
    // The pointer is inside the island's hover zone.
    ObservableReader<bool> pointerHovering() const { return ObservableReader(pointerHovering_); }
    // A shelf item is being dragged out of the island: from beginOutboundDrag() until endOutboundDrag()
    // or until the island closes.
    ObservableReader<bool> outboundDragIsActive() const { return ObservableReader(outboundDragIsActive_); }

    // --- Settings, applied by the settings application ---------------------------------------------------

    void applySettings(const HUDStoreSettings& settings);

    ObservableReader<Duration> basePeekDuration() const { return ObservableReader(basePeekDuration_); }
    ObservableReader<bool> extendedTimeouts() const { return ObservableReader(extendedTimeouts_); }
    ObservableReader<IdleContent> idleContent() const { return ObservableReader(idleContent_); }
    ObservableReader<bool> keyboardModePreferred() const { return ObservableReader(keyboardModePreferred_); }
    ObservableReader<bool> expandOnHover() const { return ObservableReader(expandOnHover_); }
    ObservableReader<std::map<HUDKind, Duration>> peekDurationOverrides() const {
        return ObservableReader(peekDurationOverrides_);
    }

private:
    static Task consumeOutputs(WeakReference<HUDStore> owner, SerialEventRouter router);
    static Task runPeekTimeout(WeakReference<HUDStore> owner, TimeSource& clock, Executor& mainExecutor,
                               Duration duration, Uuid id);

    void handle(const RouterOutput& output);
    void handlePresent(const HUDEvent& event);
    void handleUpdate(const HUDEvent& event);
    void handleDismiss(const Uuid& id, DismissReason reason);
    void handleResync(const std::optional<HUDEvent>& routerActive);
    Duration effectivePeekDurationFor(const HUDEvent& event) const;
    void deferRouterPresentation(const Uuid& id);
    void completeInRouter(const Uuid& id);
    void run(const HUDEffect& effect);
    bool isOpen() const { return mode_.value().isOpen(); }

    ObservableValue<HUDMode> mode_{HUDMode::hidden()};
    ObservableValue<std::optional<HUDEvent>> activeEvent_;
    ObservableValue<std::optional<HUDEvent>> lastEvent_;
    ObservableValue<std::optional<ExpansionSource>> expansionSource_;
    ObservableValue<bool> keyboardMode_{false};
    ObservableValue<bool> textEntryIsActive_{false};
    ObservableValue<std::uint64_t> expansionGeneration_{0};
    ObservableValue<bool> pointerHovering_{false};
    ObservableValue<bool> outboundDragIsActive_{false};

    ObservableValue<Duration> basePeekDuration_{HUDStoreSettings::initialPeekDuration};
    ObservableValue<bool> extendedTimeouts_{HUDStoreSettings().extendedTimeouts};
    ObservableValue<IdleContent> idleContent_{HUDStoreSettings().idleContent};
    ObservableValue<bool> keyboardModePreferred_{HUDStoreSettings().keyboardModePreferred};
    ObservableValue<bool> expandOnHover_{HUDStoreSettings().expandOnHover};
    ObservableValue<std::map<HUDKind, Duration>> peekDurationOverrides_;

    HUDStateMachine machine_{initialPeekDuration};
    ThreadAffinity affinity_{"HUDStore"};
    SerialEventRouter router_;
    TimeSource& timeSource_;
    Executor& mainExecutor_;
    TaskHandle peekTimeoutTask_;
    TaskHandle consumeTask_;
    std::optional<std::uint64_t> pendingExpansionGeneration_;

    ModeObservers modeObservers_;
    PresentationObservers presentEventObservers_;
    PresentationObservers presentationObservers_;
    PresentationValidators presentationValidators_;
    ObserverList<void()> userExpansionObservers_;
    Callback onReturnFocus_;
    Callback onExpansionSettled_;
    Callback onPointerArrived_;
    Callback onCancelTextEntry_;
    LifetimeGuard<HUDStore> lifetime_{this, "HUDStore"};
};

}  // namespace nimbrel
