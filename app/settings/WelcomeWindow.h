#pragma once

#include <functional>

#include <QPoint>
#include <QWidget>

namespace nimbrel {

class AppearanceModel;
class WelcomeView;

// The window around the welcome view: borderless and floating over other windows, rounded and dark,
// with a close button of its own; Escape closes it, Return is "Get Started", and it moves when dragged
// by its background. Tab moves the focus between the close button and "Get Started" (where it starts),
// and the control Tab reaches shows the keyboard focus ring (FocusRingView).
class WelcomeWindow final : public QWidget {
    Q_OBJECT

public:
    // `appearance` outlives the window.
    WelcomeWindow(const AppearanceModel& appearance, WelcomeView* view);

    WelcomeView& view() const { return *view_; }
    // Called whenever it closes.
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WelcomeView* view_;
};

}  // namespace nimbrel
