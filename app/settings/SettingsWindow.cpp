/*
 * Wraps the root view in a top-level window and turns window events into calls to its owner. The
 * callbacks are public members that the owner sets after construction; each may stay empty and is
 * checked before it is called.
 */
#include "app/settings/SettingsWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/design/LocalizedFormat.h"
#include "app/settings/SettingsRootView.h"
#include "app/settings/SettingsSidebar.h"
#include "app/shell/BrandConfig.h"

namespace nimbrel {

// The watch looks up onDestroyedElsewhere when it fires instead of copying it now, so a callback
// set later is still found.
SettingsWindow::SettingsWindow(SettingsRootView* root)
    : QWidget(nullptr, Qt::Window), root_(root), destroyWatch_(*this, [this] {
          if (onDestroyedElsewhere) onDestroyedElsewhere();
      }) {
    setWindowTitle(localizedFormat("%@ Settings", QString::fromUtf8(BrandConfig::appName)));
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the root view to the layout makes it a child of the window, which then deletes it.
    layout->addWidget(root_);
    auto* const findShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    findShortcut->setContext(Qt::WindowShortcut);
    connect(findShortcut, &QShortcut::activated, this, [this] { root_->sidebar().focusSearchField(); });
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // Runs before Qt hides the window, so the owner can still read the geometry it was shown with.
    if (onClose) {
        onClose();
    }
}

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Maximising changes the window state too, so the callback may repeat a value it has already
    // given.
    if (event->type() == QEvent::WindowStateChange && onMinimizedChange) {
        onMinimizedChange(isMinimized());
    }
}

}  // namespace nimbrel
