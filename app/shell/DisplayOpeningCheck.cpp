#include "app/shell/DisplayOpeningCheck.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <QString>
#include <QtGlobal>

namespace nimbrel {

namespace {

QtMessageHandler handlerBeforeOpening = nullptr;
// The display Qt's X11 platform could not connect to, once it said so.
std::optional<QString> unreachableDisplay;

const QString connectionFailure = QStringLiteral("could not connect to display");

QString unreachableMessage(const QString& display) {
    return display.isEmpty() ? QStringLiteral("nimbrel: cannot open the X display: none is named (DISPLAY is not set)")
                             : QStringLiteral("nimbrel: cannot open the X display \"%1\"").arg(display);
}

void hearWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QLatin1StringView category(context.category != nullptr ? context.category : "");
    if (type == QtWarningMsg && category == QLatin1StringView("qt.qpa.xcb") && message.startsWith(connectionFailure)) {
        unreachableDisplay = message.mid(connectionFailure.size()).trimmed();
        return;
    }
    if (unreachableDisplay) {
        // What follows is Qt's account of the platform it could not load, and then its abort.
        if (type == QtFatalMsg) {
            std::fflush(nullptr);
            std::fputs(qPrintable(unreachableMessage(*unreachableDisplay) + QLatin1Char('\n')), stderr);
            std::_Exit(DisplayOpeningCheck::displayUnavailableStatus);
        }
        if (category.startsWith(QLatin1StringView("qt.qpa."))) {
            return;
        }
    }
    if (handlerBeforeOpening != nullptr) {
        handlerBeforeOpening(type, context, message);
    }
}

}  // namespace

DisplayOpeningCheck::DisplayOpeningCheck() {
    // Qt gives its own handler back when none was installed.
    handlerBeforeOpening = qInstallMessageHandler(hearWhileOpening);
}

DisplayOpeningCheck::~DisplayOpeningCheck() {
    qInstallMessageHandler(handlerBeforeOpening);
    unreachableDisplay.reset();
}

}  // namespace nimbrel
