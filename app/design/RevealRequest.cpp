/*
 * Sends one stack-allocated event synchronously up the parent chain, under an event type
 * registered once on first use.
 */
#include "app/design/RevealRequest.h"

#include <QCoreApplication>
#include <QWidget>

namespace nimbrel {

QEvent::Type RevealRequest::kind() {
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
}

RevealRequest::RevealRequest(QWidget& widget) : QEvent(kind()), widget_(&widget) {}

bool RevealRequest::send(QWidget& widget) {
    RevealRequest request(widget);
    for (QWidget* holder = widget.parentWidget(); holder != nullptr; holder = holder->parentWidget()) {
        // Events start out accepted, and the last holder's answer would linger, so without this an
        // indifferent parent would count as taking the request.
        request.ignore();
        QCoreApplication::sendEvent(holder, &request);
        if (request.isAccepted()) return true;
    }
    return false;
}

}  // namespace nimbrel
