#include "app/settings/WelcomeWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/SymbolImage.h"
#include "app/settings/WelcomePrimaryButton.h"
#include "app/settings/WelcomeView.h"
#include "app/shell/BrandConfig.h"
#include "platform/overlay/WindowOutline.h"

namespace nimbrel {

WelcomeWindow::WelcomeWindow(WelcomeView* view)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), view_(view) {
    setWindowTitle(localizedFormat("Welcome to %@", QString::fromUtf8(BrandConfig::appName)));
    WindowOutline::prepare(*this, Qt::black);
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    auto* const closeButton = new QToolButton(this);
    closeButton->setAutoRaise(true);
    closeButton->setIcon(QIcon(QPixmap::fromImage(SymbolImage::image("xmark", 12, devicePixelRatioF(), Qt::white))));
    closeButton->setAccessibleName(NimbrelLocalization::text("Close"));
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->move(16, 14);
    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);

    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* const getStarted = new QShortcut(QKeySequence(key), this);
        connect(getStarted, &QShortcut::activated, view_, [this] { view_->getStartedButton().click(); });
    }
}

void WelcomeWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (onClose) {
        onClose();
    }
}

void WelcomeWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WelcomeWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
    }
    QWidget::mousePressEvent(event);
}

void WelcomeWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    WindowOutline::apply(*this, WelcomeView::surfaceShape(rect()));
}

}  // namespace nimbrel
