/*
 * Turns a connectivity event's content into the texts, colour and badges of the network row,
 * without touching a widget. row() takes the interface's text from interfaceLabel() and joins it
 * to the status for assistive technologies.
 */
#include "app/expanded/ConnectivityPresentation.h"

#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel::ConnectivityPresentation {

QString interfaceLabel(ConnectivityContent::InterfaceClass interface) {
    using InterfaceClass = ConnectivityContent::InterfaceClass;
    switch (interface) {
    case InterfaceClass::wifi:
        return NimbrelLocalization::text("Wi-Fi");
    case InterfaceClass::wired:
        return NimbrelLocalization::text("Wired");
    case InterfaceClass::cellular:
        return NimbrelLocalization::text("Cellular");
    case InterfaceClass::other:
        return NimbrelLocalization::text("Other interface");
    case InterfaceClass::none:
        // Leaves the switch for the final return, which also answers a value outside the
        // enumeration.
        break;
    }
    return NimbrelLocalization::text("No interface");
}

ConnectivityRowPresentation row(const ConnectivityContent& content) {
    ConnectivityRowPresentation row{
        .status = NimbrelLocalization::text(content.isOnline ? "Online" : "Offline"),
        .statusColor = content.isOnline ? DesignTokens::textPrimary : DesignTokens::tintError,
        .interfaceLabel = interfaceLabel(content.interface),
    };
    if (content.isExpensive) row.badges.push_back(NimbrelLocalization::text("Expensive"));
    if (content.isConstrained) row.badges.push_back(NimbrelLocalization::text("Constrained"));
    // Joined from texts already localized, such as "Online, Wi-Fi"; the badges are not part of it.
    row.accessibilityValue = row.status + QStringLiteral(", ") + row.interfaceLabel;
    return row;
}

}  // namespace nimbrel::ConnectivityPresentation
