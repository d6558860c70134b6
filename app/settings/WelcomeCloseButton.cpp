/*
 * A tool button with a fixed symbol that paints itself through the style, minus the focus mark.
 */
#include "app/settings/WelcomeCloseButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "app/design/NimbrelLocalization.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {

WelcomeCloseButton::WelcomeCloseButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setIcon(QIcon(QPixmap::fromImage(SymbolImage::image("xmark", 12, devicePixelRatioF(), Qt::white))));
    setAccessibleName(NimbrelLocalization::text("Close"));
    setFocusPolicy(Qt::TabFocus);
    // The window places this button by hand, outside its layout, so the button takes its size
    // itself.
    resize(sizeHint());
}

void WelcomeCloseButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Only this copy of the state loses the flag; the button keeps its real focus.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

}  // namespace nimbrel
