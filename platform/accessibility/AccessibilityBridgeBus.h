#pragma once

namespace nimbrel::AccessibilityBridgeBus {

// Qt's accessibility bridge starts as the event loop does and finds the accessibility bus through the session
// bus, asking Qt for it there and then, unless AT_SPI_BUS_ADDRESS names the accessibility bus. Called just
// before the event loop starts where the session bus has not answered yet, this names the bus for the bridge
// as it starts, and lets the variable go again once the loop runs, so that nothing the program starts later
// inherits it: the accessibility bus the X display announces (its root window's AT_SPI_BUS), or, without
// one, a bus that is not there, which leaves the run without accessibility. Does nothing where the variable
// is set already, or off X11 (the bridge is Qt's on X11 alone). Main thread only.
void nameBeforeTheSessionBusAnswers();

}  // namespace nimbrel::AccessibilityBridgeBus
