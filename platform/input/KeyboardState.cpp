#include "platform/input/KeyboardState.h"

#include <QGuiApplication>

namespace nimbrel::KeyboardState {

bool isAltHeld() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return false;
    }
    // On xcb this reads the pointer's modifier state from the server, not Qt's event history.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

}  // namespace nimbrel::KeyboardState
