#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/overlay/HUDSurfaceEnvironment.h"
#include "app/overlay/OverlayWindowController.h"
#include "app/overlay/PointerMonitor.h"
#include "app/overlay/PointerZones.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Subscription.h"
#include "core/display/DisplaySnapshot.h"
#include "core/events/HUDEvent.h"
#include "core/events/HUDMode.h"
#include "core/settings/DisplaySettings.h"
#include "core/time/MonotonicInstant.h"
#include "platform/workspace/WorkspaceEventsClient.h"

class QObject;

namespace nimbrel {

class AccessibilityAnnouncer;
class DisplayNotchClient;
class HUDSurfaceView;
class KeyboardReturnWatch;
class OverlayInputMonitor;
class OverlayPanelClient;
class PointerClient;
class ScrollDeviceClient;

// Keeps the island standing on the right displays: one window controller per chosen display (display
// policy, disabled displays, the frontmost application, the login session), parked controllers for
// displays connected but not chosen, and a rebuild whenever the screens, the desktop shown, the
// application in front, the session or the settings change. It turns the island's mode, keyboard mode
// and hover into the panels' input behaviour, gives the pointer monitor its zones, collapses the
// expanded island on a press in another program's window or on the desktop, takes Escape for the open
// island, gives the open island the keyboard back when a dialog it opened closes, offers scroll events
// to the island's gestures and then to the pager, announces each newly presented event, and ends the
// file shelf's outbound drag. Nothing is observed and no panel exists until start. Main thread only.
class OverlayCoordinator {
    class Passkey {
        friend class OverlayCoordinator;
        explicit Passkey() = default;
    };

public:
    // What the coordinator reaches the system through; everything outlives it.
    struct Clients {
        OverlayPanelClient& panels;
        PointerClient& pointer;
        WorkspaceEventsClient& workspace;
        AccessibilityAnnouncer& announcer;
        DisplayNotchClient& notches;
        // Describes the scrolling devices; may be absent.
        ScrollDeviceClient* scrollDevices = nullptr;
        // The connected displays in the system's order, read at every rebuild; absent, the screens Qt
        // knows with their camera housings (DisplayTopology).
        std::function<std::vector<DisplaySnapshot>()> displays = {};
    };

    static std::shared_ptr<OverlayCoordinator> create(const HUDSurfaceEnvironment& surfaces, Clients clients);
    OverlayCoordinator(Passkey, const HUDSurfaceEnvironment& surfaces, Clients clients);
    ~OverlayCoordinator();
    OverlayCoordinator(const OverlayCoordinator&) = delete;
    OverlayCoordinator& operator=(const OverlayCoordinator&) = delete;

    // Written by the composition root before it calls rebuild.
    DisplaySettings displaySettings;
    double sizeScale = 1;

    void start();
    void stop();
    void rebuild();
    void applyMode(const HUDMode& mode, bool keyboardMode);
    void refreshFrontmostApplication();
    void endShelfOutboundDrag();
    PointerZones currentZones() const;
    void announceIfAppropriate(const HUDEvent& event);
    bool compactHasSignal() const;
    bool sessionIsActive() const;

    // Active controllers by display identity key, and the parked ones.
    const std::map<std::string, std::unique_ptr<OverlayWindowController>>& controllers() const { return controllers_; }
    const std::map<std::string, std::unique_ptr<OverlayWindowController>>& dormantControllers() const {
        return dormant_;
    }
    // The island surface of an active or parked controller.
    static HUDSurfaceView& surface(const OverlayWindowController& controller);
    bool usedSubstituteDisplay() const { return usedSubstituteDisplay_; }
    bool hiddenForExcludedApplication() const { return hiddenForExcludedApplication_; }
    // Whether an active controller's display has a camera housing.
    bool carriesNotchedDisplay() const;
    bool pointerInside() const { return pointerInside_; }
    PointerMonitor& pointerMonitor() { return pointerMonitor_; }

    // The zones of one controller, given what the coordinator knows.
    static void addZones(PointerZones& zones, HUDMode::Kind mode, bool compactSignal, const HUDFrames& frames,
                         const Rect& peekGlobal, const Rect& renderedExpandedGlobal);
    // Whether a point lies on the open island of one controller, as a press outside it or the end of a
    // drag out of the shelf sees it.
    static bool isOnOpenIsland(Point point, const HUDFrames& frames, const Rect& renderedExpandedGlobal);

private:
    void workspaceEvent(WorkspaceEvent event);
    // A left or right press came off every open island while it was expanded, in the user expansion
    // `generation`: collapses the island when it is still that expanded (not pinned) island.
    void pressedOutside(std::uint64_t generation);
    void hideForExcludedApplication();
    void park(const std::string& key, std::unique_ptr<OverlayWindowController> controller);
    std::unique_ptr<OverlayWindowController> makeController(const OverlayWindowController::Placement& placement);
    bool isOnAnOpenIsland(Point point) const;
    void applyToAll(const HUDMode& mode, bool keyboardMode, bool compactShowsContent);
    // Runs `work` on the main executor with the coordinator, if it still exists then.
    void later(std::function<void(OverlayCoordinator&)> work);
    std::vector<DisplaySnapshot> displays() const;
    // Rebuilds after every screen added or removed, every change of a screen's geometry or available
    // geometry (the work area), or of the primary screen.
    void watchScreens();

    HUDSurfaceEnvironment surfaces_;
    Clients clients_;
    PointerMonitor pointerMonitor_;
    std::map<std::string, std::unique_ptr<OverlayWindowController>> controllers_;
    std::map<std::string, std::unique_ptr<OverlayWindowController>> dormant_;
    std::vector<Subscription> observers_;
    std::unique_ptr<OverlayInputMonitor> inputMonitor_;
    std::unique_ptr<KeyboardReturnWatch> keyboardReturn_;
    // The receiver of the screens' signals while started.
    std::unique_ptr<QObject> screenWatch_;
    bool started_ = false;
    bool pointerInside_ = false;
    bool lastCompactSignal_ = false;
    bool hiddenForExcludedApplication_ = false;
    bool usedSubstituteDisplay_ = false;
    std::optional<std::string> lastAnnouncedKey_;
    MonotonicInstant lastAnnouncementAt_;
    std::optional<std::string> frontmostApplication_;
    LifetimeGuard<OverlayCoordinator> lifetime_{this, "OverlayCoordinator"};
};

}  // namespace nimbrel
