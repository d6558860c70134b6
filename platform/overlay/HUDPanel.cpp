#include "platform/overlay/HUDPanel.h"

#include <atomic>

#include <QGuiApplication>
#include <QIcon>
#include <QTransform>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "platform/AppLogger.h"
#include "platform/overlay/WindowOutline.h"
#include "platform/screens/ScreenSpace.h"

namespace nimbrel {

namespace {

constexpr Qt::WindowFlags panelHints = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                       Qt::X11BypassWindowManagerHint;

// Qt's offscreen and minimal platforms keep no order of windows, and warn at each raise.
bool platformStacksWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

// A tool window, which Qt raises each time it shows it; a plain one where windows have no order.
Qt::WindowFlags panelFlags() {
    return (platformStacksWindows() ? Qt::Tool : Qt::Window) | panelHints;
}

// Whether the X window is one of this program's own.
bool isProgramWindow(X11PanelBackend::WindowID window) {
    for (const QWindow* const own : QGuiApplication::allWindows()) {
        if (own->handle() != nullptr && static_cast<X11PanelBackend::WindowID>(own->winId()) == window) return true;
    }
    return false;
}

void reportCaptureExclusionUnavailable() {
    static std::atomic<bool> reported = false;
    if (!reported.exchange(true)) {
        AppLogger::windowing().info(
            QStringLiteral("screen-capture exclusion is not available on this window system; the "
                           "island's panels stay visible in captures and recordings"));
    }
}

}  // namespace

HUDPanel::HUDPanel(const Rect& frame) : window_(std::make_unique<QWidget>(nullptr, panelFlags())) {
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    // No window manager lists an override-redirect panel. With an empty icon of its own, the program's
    // icon, set once the first island is made, is not rendered for it at every size; a panel made after
    // that renders it once, as Qt makes a native window with the program's icon.
    window_->setWindowIcon(QIcon());
    // The island's own fill: where its antialiased edge blends with the backdrop, nothing shows. Clear
    // around the island, so that a compositing manager draws nothing of the panel beyond its outline.
    WindowOutline::prepare(*window_, Qt::black, WindowOutline::Backing::clear, [this](const QRegion& pixels) {
        outlinePixels_ = pixels;
        applyInputRegion();
    });
    auto* const layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    window_->setGeometry(ScreenSpace::current().toQtPixels(frame));
    // The native window exists from here on, so its shape and input region are set before it is first
    // shown.
    x11_ = X11PanelBackend::forWindow(static_cast<X11PanelBackend::WindowID>(window_->winId()));
    if (x11_) {
        // Qt names a tool window a utility window, which compositing managers commonly give a shadow.
        x11_->askForNoShadow();
        WindowOutline::apply(*window_, outline_);
    } else {
        window_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
}

HUDPanel::~HUDPanel() {
    resignKey();
}

void HUDPanel::setFrame(const Rect& frame) {
    window_->setGeometry(ScreenSpace::current().toQtPixels(frame));
    // The passive input area is held in global points, the region in the window's own.
    if (mode_ == InteractionMode::passive) applyInputRegion();
}

Rect HUDPanel::frame() const {
    return ScreenSpace::current().toGlobal(QRectF(window_->geometry()));
}

void HUDPanel::orderFront() {
    window_->show();
    restack();
}

void HUDPanel::orderOut() {
    resignKey();
    window_->hide();
}

bool HUDPanel::isOrderedIn() const {
    return window_->isVisible();
}

void HUDPanel::setInteractionMode(InteractionMode mode) {
    if (mode == mode_) {
        return;
    }
    mode_ = mode;
    if (x11_) {
        applyInputRegion();
    } else {
        window_->setAttribute(Qt::WA_TransparentForMouseEvents, mode == InteractionMode::passive);
    }
}

void HUDPanel::setPassiveInputArea(const Rect& area) {
    if (area == passiveInputArea_) return;
    passiveInputArea_ = area;
    if (mode_ == InteractionMode::passive) applyInputRegion();
}

void HUDPanel::setOutline(const QPainterPath& outline) {
    if (outline == outline_) return;
    outline_ = outline;
    WindowOutline::apply(*window_, outline_);
}

void HUDPanel::applyInputRegion() {
    if (!x11_) return;
    QRegion input = outlinePixels_;
    if (mode_ == InteractionMode::passive) {
        const double ratio = window_->devicePixelRatioF();
        const QRect area =
            passiveInputArea_.isEmpty()
                ? QRect()
                : ScreenSpace::current().toQtPixels(passiveInputArea_).translated(-window_->geometry().topLeft());
        input &= QTransform::fromScale(ratio, ratio).mapRect(area);
    }
    x11_->setInputRegion(input);
}

void HUDPanel::applyFullscreenBehavior(bool showInFullscreen) {
    showInFullscreen_ = showInFullscreen;
    if (showInFullscreen || !x11_) {
        activeWindowMonitor_.reset();
    } else if (!activeWindowMonitor_) {
        activeWindowMonitor_ = std::make_unique<X11ActiveWindowMonitor>([this] { restack(); });
    }
    restack();
}

void HUDPanel::setExcludedFromScreenCapture(bool excluded) {
    if (excluded) {
        reportCaptureExclusionUnavailable();
    }
}

bool HUDPanel::makeKey() {
    if (!canBecomeKey() || !isOrderedIn()) {
        return false;
    }
    if (!x11_) {
        window_->activateWindow();
        return true;
    }
    // Taking the keyboard back from a window of this program (a dialog the island opened) keeps the
    // window noted when the panel first took it.
    const X11PanelBackend::WindowID focused = x11_->focusedWindow();
    if (focused != x11_->window() && !(returnFocusTo_ && isProgramWindow(focused))) {
        returnFocusTo_ = focused;
    }
    x11_->focus(x11_->window());
    return true;
}

void HUDPanel::resignKey() {
    if (!x11_ || !returnFocusTo_) {
        return;
    }
    const X11PanelBackend::WindowID previous = *returnFocusTo_;
    returnFocusTo_.reset();
    if (!isKey()) {
        return;
    }
    const bool previousIsWindow = previous > X11PanelBackend::pointerRoot;
    x11_->focus(previousIsWindow && x11_->isViewable(previous) ? previous : X11PanelBackend::pointerRoot);
}

bool HUDPanel::isKey() const {
    if (!x11_) {
        return window_->isActiveWindow();
    }
    return x11_->focusedWindow() == x11_->window();
}

void HUDPanel::setContentView(std::unique_ptr<QWidget> view) {
    delete content_;
    content_ = view.release();
    if (content_ != nullptr) {
        window_->layout()->addWidget(content_);
    }
}

void HUDPanel::restack() {
    if (!isOrderedIn()) {
        return;
    }
    if (!showInFullscreen_ && x11_) {
        if (const auto fullScreen = x11_->fullScreenWindowOverPanel()) {
            x11_->stackBelow(*fullScreen);
            return;
        }
    }
    if (platformStacksWindows()) window_->raise();
}

}  // namespace nimbrel
