#pragma once

namespace nimbrel {

// Hears, while the Qt application is made, whether Qt's X11 platform cannot connect to its display. Qt
// would then end the process by an abort, with a hint that reinstalling may help; instead the program
// says that the display cannot be opened and exits with `displayUnavailableStatus`. Made on the main
// thread right before the application and destroyed right after it; its destruction puts the previous
// message handler back.
class DisplayOpeningCheck {
public:
    static constexpr int displayUnavailableStatus = 3;

    DisplayOpeningCheck();
    ~DisplayOpeningCheck();
    DisplayOpeningCheck(const DisplayOpeningCheck&) = delete;
    DisplayOpeningCheck& operator=(const DisplayOpeningCheck&) = delete;
};

}  // namespace nimbrel
