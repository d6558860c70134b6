#pragma once

#include <QObject>

namespace nimbrel {

// Gives every window the program creates on an X server its screen's default colormap, where the window
// has the screen's own visual. Qt makes a colormap of its own for its windows, and on an X server (Xvfb
// at least) a top-level window with a colormap other than the screen's shows its whole rectangle black:
// a menu or a drop-down list unreadable, a shaped window's outside covering what lies beneath. Follows
// each window as its native window is created, before it is first shown. Main thread only.
class X11ScreenColormaps final : public QObject {
public:
    // Once, after the application object exists; does nothing off X11.
    static void install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace nimbrel
