#include "platform/accessibility/AccessibilityBridgeBus.h"

#include <dlfcn.h>

#include <optional>

#include <QByteArray>
#include <QCoreApplication>
#include <QTimer>

#include "platform/AppLogger.h"
#include "platform/accessibility/LauncherAccessibilityBus.h"
#include "platform/x11/QtX11Connection.h"
#include "platform/x11/X11Requests.h"

namespace nimbrel::AccessibilityBridgeBus {

namespace {

constexpr const char* variable = "AT_SPI_BUS_ADDRESS";
// Far longer than any bus address.
constexpr std::uint32_t longestAddressWords = 1024;
// Where no bus is: a socket path that cannot exist, since a file is no folder.
constexpr const char* nowhere = "unix:path=/dev/null/no-accessibility-bus";

// The address the accessibility bus's launcher announces on the display; nothing without one.
std::optional<QByteArray> displaysAccessibilityBus(const QtX11Connection& x11) {
    const xcb_atom_t property = x11::atom(x11.connection, "AT_SPI_BUS");
    if (property == XCB_ATOM_NONE) return std::nullopt;
    const auto reply =
        x11::replyTo(xcb_get_property_reply, x11.connection,
                     xcb_get_property(x11.connection, 0, x11.root, property, XCB_ATOM_STRING, 0, longestAddressWords));
    if (!reply || reply->format != 8 || reply->bytes_after != 0) return std::nullopt;
    QByteArray address(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       xcb_get_property_value_length(reply.get()));
    if (address.isEmpty()) return std::nullopt;
    return address;
}

}  // namespace

void nameBeforeTheSessionBusAnswers() {
    const std::optional<QtX11Connection> x11 = qtX11Connection();
    if (!x11 || qEnvironmentVariableIsSet(variable)) return;
    const auto name = reinterpret_cast<LauncherAccessibilityBus::Function>(
        dlsym(RTLD_DEFAULT, LauncherAccessibilityBus::functionName));
    if (name == nullptr) return;
    const std::optional<QByteArray> address = displaysAccessibilityBus(*x11);
    if (!address) {
        AppLogger::app().notice(
            QStringLiteral("the session bus has not answered and the display names no accessibility bus: "
                           "this run has no accessibility"));
    }
    // Kept for the process's life: a getenv may hand its bytes out at any moment until the name goes.
    static const QByteArray named = address.value_or(QByteArray(nowhere));
    name(named.constData());
    QTimer::singleShot(0, QCoreApplication::instance(), [name] { name(nullptr); });
}

}  // namespace nimbrel::AccessibilityBridgeBus
