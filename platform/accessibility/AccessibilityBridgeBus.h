#pragma once

namespace nimbrel::AccessibilityBridgeBus {

// Qt's accessibility bridge starts as the event loop does and finds the accessibility bus through the session
// bus, asking Qt for it there and then, unless AT_SPI_BUS_ADDRESS names the accessibility bus. Called just
// before the event loop starts where the session bus has not answered yet, this names the bus for the bridge
// as it starts through the launcher's getenv (`LauncherAccessibilityBus`: the environment is not changed, as
// threads run), and lets the name go again once the loop runs: the accessibility bus the X display announces
// (its root window's AT_SPI_BUS), or, without one, a bus that is not there, which leaves the run without
// accessibility. Does nothing where the variable is set already, off X11 (the bridge is Qt's on X11 alone), or
// in a process without the launcher. Main thread only.
void nameBeforeTheSessionBusAnswers();

}  // namespace nimbrel::AccessibilityBridgeBus
