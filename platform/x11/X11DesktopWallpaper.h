#pragma once

#include <cstdint>
#include <functional>

#include <QAbstractNativeEventFilter>
#include <QImage>

namespace nimbrel {

// The desktop's wallpaper as X11 desktops publish it for windows that draw it beneath themselves (as
// panels do for pseudo-transparency): the pixmap named by the root window's _XROOTPMAP_ID property, or by
// ESETROOT_PMAP_ID where a setter wrote only that. Read on Qt's X connection, a few round trips a read;
// the properties are followed while it lives. Does nothing off X11. Main thread only.
class X11DesktopWallpaper final : public QAbstractNativeEventFilter {
public:
    // The widest and tallest area read, in pixels.
    static constexpr int largestSide = 4096;

    // `onChange` is called whenever a setter names a wallpaper anew (or takes it away).
    explicit X11DesktopWallpaper(std::function<void()> onChange);
    ~X11DesktopWallpaper() override;
    X11DesktopWallpaper(const X11DesktopWallpaper&) = delete;
    X11DesktopWallpaper& operator=(const X11DesktopWallpaper&) = delete;

    // The wallpaper beneath the whole of `window` (a window of this program), pixel for pixel, opaque. A
    // null image off X11, where no wallpaper is published or its pixmap has gone, where the pixmap is not
    // of 24 or 32 bits a pixel in the server's 32-bit layout, where the window does not lie wholly on it,
    // and for a window wider or taller than `largestSide`.
    QImage beneath(std::uint32_t window) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> onChange_;
    std::uint32_t root_ = 0;
    std::uint32_t rootPixmapAtom_ = 0;
    std::uint32_t setterPixmapAtom_ = 0;
};

}  // namespace nimbrel
