#pragma once

#include <functional>

#include <QtGlobal>

namespace nimbrel {

// Catches the moment the X server's connection breaks. Qt's X11 platform then reports it and the
// process ends with status 1 at once, past the program's quit: "The X11 connection broke (error N). Did
// the X11 server die?" when Qt's event processing finds it, "The X11 connection broke: I/O error (code
// N)" when an Xlib call does (Xlib then ends the process). The watch hears that report as it passes
// through Qt's message handler, a warning of the default category while xcb reports an error on Qt's connection
// (`qtX11ConnectionBroken`; its words are not read), and, when it comes on the main thread, calls `lost` there, before
// Qt or Xlib goes on: `lost` ends the process itself (if it returns, they end it). Xlib calls made meanwhile return at
// once, and so do the X calls Qt makes on the broken connection. The program's lines logged meanwhile go to the handler
// that was there before directly (DirectLogScope), in the log's format; Qt's own messages then go straight to standard
// error. Every message is passed on to the handler that was there before. At most one watch exists at a time, made and
// destroyed on the main thread; its destruction puts the previous handler back.
class DisplayConnectionWatch {
public:
    explicit DisplayConnectionWatch(std::function<void()> lost);
    ~DisplayConnectionWatch();
    DisplayConnectionWatch(const DisplayConnectionWatch&) = delete;
    DisplayConnectionWatch& operator=(const DisplayConnectionWatch&) = delete;

private:
    std::function<void()> lost_;
};

}  // namespace nimbrel
