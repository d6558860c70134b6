#include "platform/overlay/HUDPanel.h"

#include <atomic>
#include <utility>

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

HUDPanel::HUDPanel(const Rect& frame)
    : compositing_([this] { followCompositing(); }), window_(std::make_unique<PanelWindow>(nullptr, panelFlags())) {
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    // No window manager lists an override-redirect panel. With an empty icon of its own, the program's
    // icon, set once the first island is made, is not rendered for it at every size; a panel made after
    // that renders it once, as Qt makes a native window with the program's icon.
    window_->setWindowIcon(QIcon());
    // The island's own fill: where its antialiased edge blends with the backdrop, nothing shows.
    WindowOutline::prepare(*window_, Qt::black, backing(), [this](const QRegion& pixels) {
        outlinePixels_ = pixels;
        applyInputRegion();
    });
    auto* const layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    window_->setGeometry(ScreenSpace::current().toQtPixels(frame));
    // The native window exists from here on, so its shape and input region are set before it is first
    // shown.
    if (const auto x11 = this->x11()) {
        // Qt names a tool window a utility window, which compositing managers commonly give a shadow.
        x11->makeDockAndAskForNoShadow();
        WindowOutline::apply(*window_, outline_);
    } else {
        window_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
}

HUDPanel::~HUDPanel() {
    resignKey();
}

std::optional<X11PanelBackend> HUDPanel::x11() const {
    return X11PanelBackend::forWindow(static_cast<X11PanelBackend::WindowID>(window_->winId()));
}

WindowOutline::Backing HUDPanel::backing() const {
    return compositing_.isRunning() ? WindowOutline::Backing::clear : WindowOutline::Backing::opaque;
}

void HUDPanel::followCompositing() {
    const bool shown = isOrderedIn();
    const bool key = shown && isKey();
    // Hidden, the window loses its grab.
    window_->hide();
    grabsKeyboard_ = false;
    WindowOutline::setBacking(*window_, backing());
    window_->remakeNativeWindow();
    WindowOutline::apply(*window_, outline_);
    const auto x11 = this->x11();
    if (!x11) return;
    x11->makeDockAndAskForNoShadow();
    if (!shown) return;
    orderFront();
    if (key) takeKeyboard(*x11);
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
    if (x11()) {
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
    const auto x11 = this->x11();
    if (!x11) return;
    QRegion input = outlinePixels_;
    if (mode_ == InteractionMode::passive) {
        const double ratio = window_->devicePixelRatioF();
        const QRect area =
            passiveInputArea_.isEmpty()
                ? QRect()
                : ScreenSpace::current().toQtPixels(passiveInputArea_).translated(-window_->geometry().topLeft());
        input &= QTransform::fromScale(ratio, ratio).mapRect(area);
    }
    x11->setInputRegion(input);
}

void HUDPanel::applyFullscreenBehavior(bool showInFullscreen) {
    showInFullscreen_ = showInFullscreen;
    if (showInFullscreen || !x11()) {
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
    const auto x11 = this->x11();
    if (!x11) {
        window_->activateWindow();
        return true;
    }
    if (!isKey() || !window_->isActiveWindow()) takeKeyboard(*x11);
    return true;
}

void HUDPanel::takeKeyboard(const X11PanelBackend& x11) {
    // Grabbed anew: a window of this program that took the focus under the grab (a dialog the island
    // opened) keeps it in Qt's eyes until a grab begins again.
    if (grabsKeyboard_) x11.ungrabKeyboard();
    grabsKeyboard_ = x11.grabKeyboard();
    if (grabsKeyboard_) return;
    // Another client holds the keyboard: the panel takes the focus instead, which reaches it once that
    // grab ends. Taking it back from a window of this program (a dialog the island opened), or from no
    // window, keeps the window noted when the panel first took it.
    const X11PanelBackend::WindowID focused = x11.focusedWindow();
    const bool keepsNoted = returnFocusTo_ && (focused <= X11PanelBackend::pointerRoot || isProgramWindow(focused));
    if (focused != x11.window() && !keepsNoted) {
        returnFocusTo_ = focused;
    }
    x11.focus(x11.window());
}

void HUDPanel::resignKey() {
    const auto x11 = this->x11();
    if (!x11) {
        return;
    }
    if (std::exchange(grabsKeyboard_, false)) {
        x11->ungrabKeyboard();
    }
    if (!returnFocusTo_) {
        return;
    }
    const X11PanelBackend::WindowID previous = *returnFocusTo_;
    returnFocusTo_.reset();
    if (!isKey()) {
        return;
    }
    const bool previousIsWindow = previous > X11PanelBackend::pointerRoot;
    x11->focus(previousIsWindow && x11->isViewable(previous) ? previous : X11PanelBackend::pointerRoot);
}

bool HUDPanel::isKey() const {
    const auto x11 = this->x11();
    if (!x11) {
        return window_->isActiveWindow();
    }
    return grabsKeyboard_ || x11->focusedWindow() == x11->window();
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
    if (const auto x11 = this->x11(); !showInFullscreen_ && x11) {
        if (const auto fullScreen = x11->fullScreenWindowOverPanel()) {
            x11->stackBelow(*fullScreen);
            return;
        }
    }
    if (platformStacksWindows()) window_->raise();
}

}  // namespace nimbrel
