#pragma once

#include <cstdint>
#include <functional>

#include <QObject>

class QWindow;
class QWidget;

namespace nimbrel {

// Reports the window that holds a widget: that window when the widget is shown in it, and none when it
// is hidden, taken out of its window or its window closes. Its owner keeps it, and drops it before
// whatever its callback reaches.
class WindowReader : public QObject {
    Q_OBJECT
public:
    WindowReader(QWidget& watched, std::function<void(QWindow*)> onResolve);

    // A window as ScrollEvent identifies it (its native id); 0 for none.
    static std::uintptr_t identity(QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& watched_;
    std::function<void(QWindow*)> onResolve_;
};

}  // namespace nimbrel
