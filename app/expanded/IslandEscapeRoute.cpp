#include "app/expanded/IslandEscapeRoute.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "app/shell/HUDStore.h"

namespace nimbrel::IslandEscapeRoute {
namespace {

constexpr const char* overlayPanelProperty = "nimbrelOverlayPanel";

const QWidget* topLevelWidgetOf(const QWindow& window) {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == &window) return widget;
    }
    return nullptr;
}

}  // namespace

bool islandTakesEscape(const HUDMode& mode, bool eventBelongsToOverlayPanel) {
    return mode.isOpen() && eventBelongsToOverlayPanel;
}

void markOverlayPanel(QWidget& window) {
    window.window()->setProperty(overlayPanelProperty, true);
}

bool belongsToOverlayPanel(const QObject* receiver) {
    // Key events reach a widget's window first, then the widget; either way the top-level widget carries
    // the mark.
    const QWidget* widget = qobject_cast<const QWidget*>(receiver);
    if (const auto* window = qobject_cast<const QWindow*>(receiver)) widget = topLevelWidgetOf(*window);
    if (widget == nullptr) return false;
    const QWidget* window = widget->window();
    // A pop-up holds the keyboard while it shows, so that a key typed right after the one that closed it
    // still reaches it: that key belongs to the window the pop-up was opened from.
    while (window->windowType() == Qt::Popup && !window->isVisible() && window->parentWidget() != nullptr) {
        window = window->parentWidget()->window();
    }
    return window->property(overlayPanelProperty).toBool();
}

bool deliver(HUDStore& store, const QObject* receiver) {
    if (!islandTakesEscape(store.mode().value(), belongsToOverlayPanel(receiver))) return false;
    store.escapePressed();
    return true;
}

}  // namespace nimbrel::IslandEscapeRoute
