#pragma once

#include <QToolButton>

namespace nimbrel {

// The welcome window's close button: a white × the size of its symbol, raised under the pointer, reached
// by Tab. Its keyboard focus shows only as the window's focus ring (FocusRingView), not as the style's.
class WelcomeCloseButton final : public QToolButton {
    Q_OBJECT

public:
    explicit WelcomeCloseButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace nimbrel
