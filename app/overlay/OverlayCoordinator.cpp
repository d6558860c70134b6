/*
 * Keeps an island panel for each display in use and moves them all with the store's single mode.
 * start() connects the store, pointer, screens, notches and workspace, then ends with a rebuild,
 * which matches the controllers to the displays: controllers_ holds those in use, dormant_ those
 * set aside for reuse. Mode and hover changes pass through applyMode to the active controllers,
 * whose frames in turn give the pointer monitor its hover zones. stop() cuts off the sources
 * before it retires the controllers, and start() may follow again.
 */
#include "app/overlay/OverlayCoordinator.h"

#include <set>
#include <utility>

#include <QGuiApplication>
#include <QScreen>

#include "app/expanded/ExpandedHUDView.h"
#include "app/expanded/HUDPager.h"
#include "app/expanded/IslandEscapeRoute.h"
#include "app/expanded/ModulePresentation.h"
#include "app/overlay/DisplayTopology.h"
#include "app/overlay/HUDSurfacePresentation.h"
#include "app/overlay/HUDSurfaceView.h"
#include "app/overlay/IslandFrames.h"
#include "app/overlay/IslandGeometry.h"
#include "app/overlay/IslandHostingView.h"
#include "app/overlay/KeyboardReturnWatch.h"
#include "app/overlay/OverlayInputMonitor.h"
#include "app/shell/HUDStore.h"
#include "core/display/DisplayPolicyResolver.h"
#include "core/settings/ApplicationVisibilityPolicy.h"
#include "platform/AppLogger.h"
#include "platform/accessibility/AccessibilityAnnouncer.h"
#include "platform/input/PointerClient.h"
#include "platform/overlay/OverlayPanelClient.h"

namespace nimbrel {
namespace {

using Kind = HUDMode::Kind;
using IslandGeometry::grown;

constexpr Duration announcementRepeatInterval = Duration::seconds(2);

std::vector<Rect> frames(const std::vector<DisplaySnapshot>& displays) {
    std::vector<Rect> result;
    result.reserve(displays.size());
    for (const DisplaySnapshot& display : displays)
        result.push_back(display.frame);
    return result;
}

// The stay zone of an open island and the outside-click test both use this rectangle, so a press
// where hover still holds does not count as outside.
Rect openIsland(const HUDFrames& frames, const Rect& renderedExpandedGlobal) {
    return grown(IslandGeometry::unionWith(renderedExpandedGlobal.unionWith(frames.compact), frames.hoverBridge), 12,
                 10);
}

}  // namespace

std::shared_ptr<OverlayCoordinator> OverlayCoordinator::create(const HUDSurfaceEnvironment& surfaces, Clients clients) {
    return std::make_shared<OverlayCoordinator>(Passkey(), surfaces, std::move(clients));
}

OverlayCoordinator::OverlayCoordinator(Passkey, const HUDSurfaceEnvironment& surfaces, Clients clients)
    : surfaces_(surfaces),
      clients_(std::move(clients)),
      pointerMonitor_(clients_.pointer, surfaces.views.continuousClock, [this] { return frames(displays()); }),
      lastAnnouncementAt_(surfaces.views.continuousClock.now()) {}

OverlayCoordinator::~OverlayCoordinator() {
    stop();
}

HUDSurfaceView& OverlayCoordinator::surface(const OverlayWindowController& controller) {
    // The casts are unchecked and rest on makeController, which gives every controller a
    // HUDSurfaceView as its root view. Another root type there would make this undefined
    // behaviour.
    return static_cast<HUDSurfaceView&>(static_cast<IslandHostingView*>(controller.panel().contentView())->rootView());
}

void OverlayCoordinator::later(std::function<void(OverlayCoordinator&)> work) {
    // The queued work holds a weak reference, so it does nothing if the coordinator is gone by the
    // time it runs.
    surfaces_.mainExecutor.post([owner = lifetime_.weak(), work = std::move(work)] {
        if (const auto coordinator = owner.get()) work(*coordinator);
    });
}

std::vector<DisplaySnapshot> OverlayCoordinator::displays() const {
    return clients_.displays ? clients_.displays() : DisplayTopology::snapshots(clients_.notches);
}

void OverlayCoordinator::watchScreens() {
    // This object is the context of all the screen connections, so destroying it in stop()
    // disconnects them together.
    screenWatch_ = std::make_unique<QObject>();
    QObject* const context = screenWatch_.get();
    const auto changed = [this] { later([](OverlayCoordinator& self) { self.rebuild(); }); };
    // The available geometry changes alone when a desktop panel comes or goes (the X11 work area,
    // _NET_WORKAREA, which Qt follows), and the island stands below it.
    const auto watch = [context, changed](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, context, changed);
        QObject::connect(screen, &QScreen::availableGeometryChanged, context, changed);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, context, [watch, changed](QScreen* screen) {
        // A screen that arrives later needs its own geometry connections as well.
        watch(screen);
        changed();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, context, changed);
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, context, changed);
}

void OverlayCoordinator::start() {
    if (started_) return;
    started_ = true;
    HUDStore& store = surfaces_.views.store;
    refreshFrontmostApplication();
    const WeakReference<OverlayCoordinator> weak = lifetime_.weak();
    observers_.push_back(store.addModeObserver([weak](const HUDMode& mode, bool keyboardMode) {
        if (const auto self = weak.get()) self->applyMode(mode, keyboardMode);
    }));
    observers_.push_back(store.addPresentEventObserver([weak](const HUDEvent& event) {
        if (const auto self = weak.get()) self->announceIfAppropriate(event);
    }));
    pointerMonitor_.setZoneProvider([weak] {
        const auto self = weak.get();
        return self ? self->currentZones() : PointerZones();
    });
    pointerMonitor_.setOnHoverChange([weak](bool isInside) {
        const auto self = weak.get();
        if (!self) return;
        HUDStore& hud = self->surfaces_.views.store;
        // The flag is set before the store hears of the hover, because a mode change made there
        // runs applyMode, which reads it. The explicit applyMode below covers a hover change that
        // leaves the mode as it was.
        self->pointerInside_ = isInside;
        hud.hoverChanged(isInside);
        self->applyMode(hud.mode().value(), hud.keyboardMode().value());
    });
    // Applying the unchanged mode again refreshes the compact signal, so the surfaces and the
    // hover zones keep up with content that came or went since the last mode change.
    pointerMonitor_.setOnPointerMove([weak](Point) {
        const auto self = weak.get();
        if (!self) return;
        const HUDStore& hud = self->surfaces_.views.store;
        self->applyMode(hud.mode().value(), hud.keyboardMode().value());
    });
    pointerMonitor_.setOnPointerMovedToDifferentDisplay([weak] {
        const auto self = weak.get();
        if (self && self->displaySettings.policy.kind() == DisplayPolicy::Kind::underPointer) self->rebuild();
    });
    pointerMonitor_.start();
    watchScreens();
    observers_.push_back(clients_.notches.addNotchObserver([this] { rebuild(); }));
    observers_.push_back(clients_.workspace.observe(
        [this](WorkspaceEvent event) { later([event](OverlayCoordinator& self) { self.workspaceEvent(event); }); }));
    observers_.push_back(clients_.pointer.observe([this](const PointerActivity& activity) {
        if (activity.kind != PointerActivity::Kind::buttonPressed) return;
        if (activity.button != PointerButton::left && activity.button != PointerButton::right) return;
        // A press on the program's own windows (the tray icon and its menu among them) is no click
        // outside the island: that click picks "Show Island" or "Hide Island".
        if (activity.onOwnWindow) return;
        // Judged against the island as it stands when the press comes, before the island's own widgets
        // act on it: a press on a page dot changes the page, and the island's height with it. Only the
        // opening the press came in is closed: one begun before the collapse runs is another.
        const HUDStore& hud = surfaces_.views.store;
        if (hud.mode().value().kind() != Kind::expanded || isOnAnOpenIsland(activity.location)) return;
        later([generation = hud.expansionGeneration().value()](OverlayCoordinator& self) {
            self.pressedOutside(generation);
        });
    }));
    inputMonitor_ = std::make_unique<OverlayInputMonitor>(
        store, surfaces_.views.continuousClock, clients_.scrollDevices, [this](const ScrollEvent& event) {
            for (const auto& [key, controller] : controllers_) {
                HUDSurfaceView& view = surface(*controller);
                if (view.gestureBridge().window() != event.window) continue;
                // True from this callback means the scroll is used up. A false from the gesture
                // bridge therefore ends the event here, while a true offers it to the pager, if
                // the surface has an expanded view.
                if (!view.gestureBridge().handle(event)) return true;
                ExpandedHUDView* const expanded = view.expandedView();
                return expanded != nullptr && expanded->pager().handleScroll(event) == ScrollDisposition::consumed;
            }
            return false;
        });
    // A dialog the island opened gives the keyboard back, as it hides, to the island still open in
    // keyboard mode.
    keyboardReturn_ = std::make_unique<KeyboardReturnWatch>([weak] {
        const auto self = weak.get();
        if (!self) return;
        const HUDStore& hud = self->surfaces_.views.store;
        self->applyMode(hud.mode().value(), hud.keyboardMode().value());
    });
    // The first rebuild comes after the observers are in place, so the mode change that activation
    // may bring already reaches the new surfaces through applyMode.
    rebuild();
}

void OverlayCoordinator::stop() {
    if (!started_) return;
    started_ = false;
    // The sources go first, since their callbacks walk controllers_. Dormant controllers are
    // retired too, so a later start() builds all its surfaces anew.
    pointerMonitor_.stop();
    pointerInside_ = false;
    observers_.clear();
    screenWatch_.reset();
    inputMonitor_.reset();
    keyboardReturn_.reset();
    for (auto* map : {&controllers_, &dormant_}) {
        for (auto& [key, controller] : *map)
            controller->retire();
        map->clear();
    }
}

void OverlayCoordinator::workspaceEvent(WorkspaceEvent event) {
    HUDStore& store = surfaces_.views.store;
    switch (event) {
    case WorkspaceEvent::activeSpaceChanged:
        // rebuild() judges the cached frontmost application, so the cache has to be renewed before
        // it.
        refreshFrontmostApplication();
        rebuild();
        for (auto& [key, controller] : controllers_) {
            if (store.mode().value().kind() == Kind::hidden) {
                controller->panel().orderOut();
            } else {
                controller->panel().orderFront();
            }
        }
        applyMode(store.mode().value(), store.keyboardMode().value());
        pointerMonitor_.process(clients_.pointer.location(), true);
        return;
    case WorkspaceEvent::applicationActivated:
        refreshFrontmostApplication();
        // A rebuild is needed only when the answer changes. Going from one excluded application to
        // another finds true on both sides and does nothing; going on to one that is not excluded
        // gives false against true and brings the island back.
        if (ApplicationVisibilityPolicy::shouldHideHUD(frontmostApplication_, displaySettings.hiddenInApplicationIDs) !=
            hiddenForExcludedApplication_) {
            rebuild();
        }
        return;
    case WorkspaceEvent::didWake:
    case WorkspaceEvent::sessionDidBecomeActive:
        refreshFrontmostApplication();
        rebuild();
        return;
    case WorkspaceEvent::sessionDidResignActive:
        // The controllers stay as they are. While the session is inactive rebuild() returns at
        // once, and sessionDidBecomeActive runs it again.
        pointerInside_ = false;
        pointerMonitor_.resetHoverState();
        store.deactivate();
        return;
    }
}

void OverlayCoordinator::refreshFrontmostApplication() {
    frontmostApplication_ = clients_.workspace.frontmostApplication();
}

bool OverlayCoordinator::sessionIsActive() const {
    return clients_.workspace.sessionIsActive();
}

bool OverlayCoordinator::compactHasSignal() const {
    return HUDSurfacePresentation::compactHasSignal(compactSignalInputs(surfaces_));
}

std::unique_ptr<OverlayWindowController> OverlayCoordinator::makeController(
    const OverlayWindowController::Placement& placement) {
    const HUDSurfaceEnvironment environment = surfaces_;
    auto controller = std::make_unique<OverlayWindowController>(
        clients_.panels, placement,
        [environment](OverlayLayoutModel& layout) { return std::make_unique<HUDSurfaceView>(environment, layout); },
        [&pointer = clients_.pointer] { return pointer.location(); });
    if (QWidget* content = controller->panel().contentView()) IslandEscapeRoute::markOverlayPanel(*content->window());
    return controller;
}

// Runs in a fixed order: choose the displays, update, revive or create their controllers, park or
// retire the rest, then tell the store whether any surface is left. An inactive session leaves
// everything untouched, and an excluded frontmost application parks all the surfaces instead.
void OverlayCoordinator::rebuild() {
    if (!sessionIsActive()) return;
    if (ApplicationVisibilityPolicy::shouldHideHUD(frontmostApplication_, displaySettings.hiddenInApplicationIDs)) {
        hideForExcludedApplication();
        return;
    }
    HUDStore& store = surfaces_.views.store;
    hiddenForExcludedApplication_ = false;
    const std::vector<DisplaySnapshot> snapshots = displays();
    const Point pointer = clients_.pointer.location();
    const DisplaySelection selection = DisplayPolicyResolver::resolve(displaySettings.policy, snapshots, pointer);
    usedSubstituteDisplay_ = selection.usedSubstitute;
    const bool signal = compactHasSignal();
    lastCompactSignal_ = signal;

    std::set<std::string> inUse;
    for (const DisplaySnapshot& display : selection.selected) {
        const std::string key = display.identityKey();
        // Of two snapshots with the same identity key, the first one wins.
        if (displaySettings.disabledDisplayUUIDs.contains(key) || inUse.contains(key)) continue;
        inUse.insert(key);
        const OverlayWindowController::Placement placement{
            .frames = islandFrames(display, sizeScale),
            .snapshot = display,
            .showInFullscreen = displaySettings.showInFullscreen,
            .hideFromScreenCapture = displaySettings.hideFromScreenCapture,
        };
        if (const auto active = controllers_.find(key); active != controllers_.end()) {
            active->second->update(placement);
        } else if (auto parked = dormant_.extract(key)) {
            parked.mapped()->update(placement);
            // A parked controller was last told to be hidden, so it needs the current mode again;
            // one that stayed active already has it.
            parked.mapped()->apply(store.mode().value(), store.keyboardMode().value(), pointerInside_, signal);
            controllers_.insert(std::move(parked));
        } else {
            auto controller = makeController(placement);
            controller->panel().setFrame(placement.frames.panel);
            controller->panel().orderFront();
            controller->apply(store.mode().value(), store.keyboardMode().value(), pointerInside_, signal);
            controllers_.emplace(key, std::move(controller));
        }
    }

    // Displays that are connected and not disabled may keep a controller in reserve. If the choice
    // moves from display A to display B, A's controller is parked and comes back when A is chosen
    // again; if A is unplugged or disabled, it is retired.
    std::set<std::string> parkable;
    for (const DisplaySnapshot& display : snapshots) {
        const std::string key = display.identityKey();
        if (!displaySettings.disabledDisplayUUIDs.contains(key)) parkable.insert(key);
    }
    for (auto it = controllers_.begin(); it != controllers_.end();) {
        if (inUse.contains(it->first)) {
            ++it;
            continue;
        }
        // The iterator moves on before its node is taken out, because extracting a node
        // invalidates iterators to it.
        auto node = controllers_.extract(it++);
        if (parkable.contains(node.key())) {
            park(node.key(), std::move(node.mapped()));
        } else {
            node.mapped()->retire();
        }
    }
    std::erase_if(dormant_, [&](auto& entry) {
        if (parkable.contains(entry.first)) return false;
        entry.second->retire();
        return true;
    });

    AppLogger::windowing().info(QStringLiteral("topology rebuilt: %1 surface(s)").arg(controllers_.size()));
    if (!controllers_.empty()) {
        // Activation waits until the maps are settled, since a mode change runs applyMode over
        // controllers_. The pointer is then judged again, as the zones may have moved under it.
        store.apply(HUDInput::activate());
        pointerMonitor_.process(clients_.pointer.location(), true);
    } else {
        pointerInside_ = false;
        pointerMonitor_.resetHoverState();
        store.deactivate();
    }
}

void OverlayCoordinator::park(const std::string& key, std::unique_ptr<OverlayWindowController> controller) {
    // The surface must be hidden before it is stored, because applyToAll reaches only controllers_
    // and a dormant surface would go on showing its last mode.
    controller->apply(HUDMode::hidden(), false, false, true);
    dormant_[key] = std::move(controller);
}

void OverlayCoordinator::hideForExcludedApplication() {
    // Set ahead of the early return, so that workspaceEvent sees the exclusion even when there was
    // no surface to park.
    hiddenForExcludedApplication_ = true;
    usedSubstituteDisplay_ = false;
    if (controllers_.empty()) return;
    pointerInside_ = false;
    pointerMonitor_.resetHoverState();
    for (auto& [key, controller] : controllers_)
        park(key, std::move(controller));
    // Parking leaves null pointers in the map. They have to go before the store is deactivated,
    // since a mode change there would run applyToAll over them.
    controllers_.clear();
    surfaces_.views.store.deactivate();
    AppLogger::windowing().info(QStringLiteral("HUD hidden for excluded frontmost application"));
}

void OverlayCoordinator::applyToAll(const HUDMode& mode, bool keyboardMode, bool compactShowsContent) {
    for (auto& [key, controller] : controllers_)
        controller->apply(mode, keyboardMode, pointerInside_, compactShowsContent);
}

void OverlayCoordinator::applyMode(const HUDMode& mode, bool keyboardMode) {
    const bool signal = compactHasSignal();
    lastCompactSignal_ = signal;
    // With expand-on-hover off, a quiet island still shows its compact content while the pointer
    // is on it. lastCompactSignal_ leaves this case out, so the entry zone depends on the signal
    // alone.
    applyToAll(mode, keyboardMode, signal || (pointerInside_ && !surfaces_.views.store.expandOnHover().value()));
}

void OverlayCoordinator::addZones(PointerZones& zones, HUDMode::Kind mode, bool compactSignal, const HUDFrames& frames,
                                  const Rect& peekGlobal, const Rect& renderedExpandedGlobal) {
    const Rect compactZone = grown(IslandGeometry::unionWith(frames.compact, frames.hoverBridge), 6, 2);
    // A compact island with nothing to show is entered through its quiet zone, yet in hidden or
    // compact mode it is left only through compactZone.
    zones.enter.push_back(compactSignal ? compactZone : frames.quietEntryZone);
    switch (mode) {
    case Kind::peek:
        zones.enter.push_back(grown(peekGlobal, 4, 4));
        // The stay margins of 12 and 8 exceed the entry margins of 4 and 4, so a pointer wavering
        // at the card's edge does not switch hover on and off. Joining the compact frame keeps
        // hover on the way between it and the card.
        zones.stay.push_back(grown(peekGlobal.unionWith(frames.compact), 12, 8));
        break;
    case Kind::expanded:
    case Kind::pinned:
        zones.stay.push_back(openIsland(frames, renderedExpandedGlobal));
        break;
    case Kind::hidden:
    case Kind::compact:
        zones.stay.push_back(compactZone);
        break;
    }
}

bool OverlayCoordinator::isOnOpenIsland(Point point, const HUDFrames& frames, const Rect& renderedExpandedGlobal) {
    return openIsland(frames, renderedExpandedGlobal).contains(point);
}

PointerZones OverlayCoordinator::currentZones() const {
    PointerZones zones;
    const Kind mode = surfaces_.views.store.mode().value().kind();
    for (const auto& [key, controller] : controllers_) {
        // Uses the signal as last applied, so the zones agree with what the surfaces were told.
        addZones(zones, mode, lastCompactSignal_, controller->frames(), controller->layout().peekGlobalRect(),
                 controller->layout().renderedExpandedGlobal());
    }
    return zones;
}

bool OverlayCoordinator::isOnAnOpenIsland(Point point) const {
    for (const auto& [key, controller] : controllers_) {
        if (isOnOpenIsland(point, controller->frames(), controller->layout().renderedExpandedGlobal())) return true;
    }
    return false;
}

void OverlayCoordinator::pressedOutside(std::uint64_t generation) {
    HUDStore& store = surfaces_.views.store;
    // A press made in opening 4 does nothing if opening 5 has begun by now. A pinned island is not
    // closed from here either, as its kind is not expanded.
    if (store.mode().value().kind() == Kind::expanded && store.expansionGeneration().value() == generation) {
        store.apply(HUDInput::collapseRequested());
    }
}

void OverlayCoordinator::announceIfAppropriate(const HUDEvent& event) {
    const MonotonicInstant now = surfaces_.views.continuousClock.now();
    // After an announcement at 0 s, the same key at 1.5 s is dropped without moving the time, so
    // at 2.1 s it is announced again. Only the last key is remembered: A, B, A in quick succession
    // are all announced.
    if (lastAnnouncedKey_ == event.semanticKey() && now - lastAnnouncementAt_ < announcementRepeatInterval) return;
    lastAnnouncedKey_ = event.semanticKey();
    lastAnnouncementAt_ = now;
    // The key and time are already recorded, so an event that finds no surface still holds back
    // its repeats.
    if (controllers_.empty()) return;
    clients_.announcer.announce(ModulePresentation::accessibilityLabel(event).toStdString(),
                                AnnouncementPriority::medium);
}

void OverlayCoordinator::endShelfOutboundDrag() {
    HUDStore& store = surfaces_.views.store;
    if (!store.outboundDragIsActive().value()) return;
    store.endOutboundDrag();
    // Once the drag is over, hover is set from where the pointer is now. Off the island, an
    // expanded one collapses while a pinned one stays open; applyMode then passes the new hover
    // flag to the surfaces.
    if (isOnAnOpenIsland(clients_.pointer.location())) {
        pointerMonitor_.adoptHoverState(true);
        pointerInside_ = true;
    } else {
        pointerMonitor_.adoptHoverState(false);
        pointerInside_ = false;
        if (store.mode().value().kind() == Kind::expanded) store.apply(HUDInput::collapseRequested());
    }
    applyMode(store.mode().value(), store.keyboardMode().value());
}

bool OverlayCoordinator::carriesNotchedDisplay() const {
    // Looks at the active controllers alone: a notched display whose surface is parked does not
    // count.
    for (const auto& [key, controller] : controllers_) {
        if (controller->frames().obstruction.cameraHousing()) return true;
    }
    return false;
}

}  // namespace nimbrel
