/*
 * Holds the welcome view in a top-level window without a system frame, and supplies what that
 * frame would: a close button, dragging by the mouse and an outline. The close button and Escape
 * both go through close() and so reach closeEvent(), which calls onClose if one is set.
 */
#include "app/settings/WelcomeWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

#include "app/design/FocusRingView.h"
#include "app/design/LocalizedFormat.h"
#include "app/settings/WelcomeCloseButton.h"
#include "app/settings/WelcomePrimaryButton.h"
#include "app/settings/WelcomeView.h"
#include "app/shell/BrandConfig.h"
#include "platform/overlay/WindowOutline.h"

namespace nimbrel {

WelcomeWindow::WelcomeWindow(const AppearanceModel& appearance, WelcomeView* view)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), view_(view) {
    setWindowTitle(localizedFormat("Welcome to %@", QString::fromUtf8(BrandConfig::appName)));
    WindowOutline::prepare(*this, Qt::black);
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    // Created after the view has joined the window, so it is stacked above it; it belongs to no
    // layout and keeps its place.
    auto* const closeButton = new WelcomeCloseButton(this);
    closeButton->move(16, 14);
    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);
    WelcomePrimaryButton& getStartedButton = view_->getStartedButton();
    setTabOrder(closeButton, &getStartedButton);
    getStartedButton.setFocus();
    // Over the close button and the view.
    new FocusRingView(appearance, *this);

    // Return and the keypad's Enter are separate keys; as window shortcuts both click the button
    // even when the close button has the focus.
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
    // There is no window handle until the native window exists. Once begun, the move is carried on
    // by the windowing system.
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
    }
    QWidget::mousePressEvent(event);
}

void WelcomeWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The outline is made for one size, so it is applied anew after each resize.
    WindowOutline::apply(*this, WelcomeView::surfaceShape(rect()));
}

}  // namespace nimbrel
