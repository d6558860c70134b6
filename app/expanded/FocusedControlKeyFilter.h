#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace nimbrel {

// Offers the keys of the focused widget of `host` (the host itself included) to `take` before that
// widget sees them: a key press, and the shortcut override that comes ahead of it. For a press, `take`
// answers whether it used the key, which then goes no further; for a shortcut override, whether it
// will use the press that follows, which then reaches the widget and no shortcut of the window fires.
// It follows the focus while it lives and watches no other widget. Main thread only.
class FocusedControlKeyFilter final : public QObject {
public:
    using Take = std::function<bool(QWidget& focused, QKeyEvent& key)>;

    FocusedControlKeyFilter(QWidget& host, Take take);
    ~FocusedControlKeyFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);

    QWidget& host_;
    Take take_;
    QPointer<QWidget> watched_;
};

}  // namespace nimbrel
