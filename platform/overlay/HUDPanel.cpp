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
    window_->hide();
    WindowOutline::setBacking(*window_, backing());
    window_->remakeNativeWindow();
    WindowOutline::apply(*window_, outline_);
    const auto x11 = this->x11();
    if (!x11) return;
    x11->makeDockAndAskForNoShadow();
    if (!shown) return;
    orderFront();
    if (key) takeFocus(*x11);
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
    if (isKey()) return true;
    // A full-screen window covers the panel, or another program's window took the focus from it since it
    // took it (a window the person started): the keys stay there until the island closes.
    keyboardYielded_ = keyboardYielded_ || coveringFullScreenWindow(*x11) || focusTakenByAnotherProgram(*x11);
    if (keyboardYielded_) return false;
    takeFocus(*x11);
    return true;
}

bool HUDPanel::focusTakenByAnotherProgram(const X11PanelBackend& x11) const {
    if (!returnFocusTo_) return false;
    // A window of this program (a dialog the island opened, which gives the keyboard back as it closes)
    // does not count, nor does no window or the root, where the focus falls when such a dialog goes.
    const X11PanelBackend::WindowID focused = x11.focusedWindow();
    return focused != x11.window() && focused > X11PanelBackend::pointerRoot && focused != x11.root() &&
           !isProgramWindow(focused);
}

void HUDPanel::takeFocus(const X11PanelBackend& x11) {
    // The focus goes back to the window that had it when the panel first took it, not to a dialog of this
    // program or to no window, where it passed since.
    if (!returnFocusTo_) returnFocusTo_ = x11.focusedWindow();
    x11.focus(x11.window());
}

void HUDPanel::resignKey() {
    keyboardYielded_ = false;
    const auto x11 = this->x11();
    if (!x11 || !returnFocusTo_) {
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
    return x11->focusedWindow() == x11->window();
}

void HUDPanel::setContentView(std::unique_ptr<QWidget> view) {
    delete content_;
    content_ = view.release();
    if (content_ != nullptr) {
        window_->layout()->addWidget(content_);
    }
}

std::optional<X11PanelBackend::WindowID> HUDPanel::coveringFullScreenWindow(const X11PanelBackend& x11) const {
    return showInFullscreen_ ? std::nullopt : x11.fullScreenWindowOverPanel();
}

void HUDPanel::restack() {
    if (!isOrderedIn()) {
        return;
    }
    if (const auto x11 = this->x11()) {
        if (const auto fullScreen = coveringFullScreenWindow(*x11)) {
            x11->stackBelow(*fullScreen);
            // A covered panel holds no keys: they go to the full-screen window, the active one.
            if (isKey()) {
                returnFocusTo_.reset();
                keyboardYielded_ = true;
                x11->focus(x11->activeWindow().value_or(X11PanelBackend::pointerRoot));
            }
            return;
        }
    }
    if (platformStacksWindows()) window_->raise();
}

}  // namespace nimbrel
