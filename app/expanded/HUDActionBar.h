#pragma once

#include <vector>

#include <QWidget>

#include "core/events/HUDActionDescriptor.h"

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class FrameClock;
class IslandPillButton;

// An event's buttons as a row of capsule buttons, in the order given, each titled and marked by the
// action vocabulary. Pressing one hands its whole descriptor to the action dispatcher; the primary
// button also answers Return. Read out as the group "Actions".
class HUDActionBar : public QWidget {
    Q_OBJECT
public:
    // Space between the buttons, not scaled.
    static constexpr int spacing = 8;

    // The dispatcher and the clock outlive the bar.
    HUDActionBar(const AppearanceModel& appearance, FrameClock& clock, ActionDispatcher& dispatcher,
                 std::vector<HUDActionDescriptor> actions, QWidget* parent = nullptr);

    const std::vector<HUDActionDescriptor>& actions() const { return actions_; }
    // The buttons in the order of the actions; each is named after its descriptor's id.
    const std::vector<IslandPillButton*>& buttons() const { return buttons_; }

private:
    std::vector<HUDActionDescriptor> actions_;
    std::vector<IslandPillButton*> buttons_;
};

}  // namespace nimbrel
