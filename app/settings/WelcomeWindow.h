#pragma once

#include <functional>

#include <QPoint>
#include <QWidget>

namespace nimbrel {

class WelcomeView;

// The window around the welcome view: borderless and floating over other windows, rounded and dark,
// with a close button of its own; Escape closes it, Return is "Get Started", and it moves when dragged
// by its background.
class WelcomeWindow final : public QWidget {
    Q_OBJECT

public:
    explicit WelcomeWindow(WelcomeView* view);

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
