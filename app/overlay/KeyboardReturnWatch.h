#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace nimbrel {

// Tells when one of the program's own windows that holds the keyboard (a dialog the island opened)
// hides, closing: the moment for the island, still open, to take the keyboard back. It is told as the
// window hides, before the window manager has handled the window's going, so the keyboard goes to the
// island rather than to what the window manager would choose. A window that loses the keyboard to
// another program first, and the island's own panels, tell nothing. Main thread only.
class KeyboardReturnWatch final : public QObject {
public:
    explicit KeyboardReturnWatch(std::function<void()> windowHidden);
    ~KeyboardReturnWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWindow* holder);

    std::function<void()> windowHidden_;
    // The top-level widget of the program's window that holds the keyboard, other than a panel.
    QPointer<QWidget> holder_;
};

}  // namespace nimbrel
