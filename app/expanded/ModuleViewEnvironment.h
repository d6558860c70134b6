#pragma once

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class HUDPreferencesModel;

// What a module view reads besides its content: the appearance, the dispatcher its controls act
// through and the preferences that shape it. The dispatcher and the preferences may be absent (a view
// then offers no action, and shows everything the preferences could hide). All of them outlive the view.
struct ModuleViewEnvironment {
    const AppearanceModel& appearance;
    ActionDispatcher* dispatcher = nullptr;
    const HUDPreferencesModel* preferences = nullptr;
};

}  // namespace nimbrel
