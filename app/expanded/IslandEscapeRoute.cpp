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
    return widget && widget->window()->property(overlayPanelProperty).toBool();
}

bool deliver(HUDStore& store, const QObject* receiver) {
    if (!islandTakesEscape(store.mode().value(), belongsToOverlayPanel(receiver))) return false;
    store.escapePressed();
    return true;
}

}  // namespace nimbrel::IslandEscapeRoute
