/*
 * Funnels Qt's screen signals into one observer, with a context object as the lifetime of all the
 * connections: when the returned handle's last copy goes, Qt drops them.
 */
#include "platform/screens/ScreenChanges.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>

namespace nimbrel {

std::shared_ptr<void> observeScreenChanges(std::function<void()> observer) {
    auto context = std::make_shared<QObject>();
    // Captures the raw pointer because the screenAdded connection stores this lambda: a shared
    // pointer there would keep the context alive through its own connection.
    const auto followScreen = [context = context.get(), observer](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, context, observer);
    };
    for (QScreen* screen : QGuiApplication::screens())
        followScreen(screen);
    auto* application = qGuiApp;
    QObject::connect(application, &QGuiApplication::screenAdded, context.get(),
                     [followScreen, observer](QScreen* screen) {
                         // Without this, later geometry changes of the new screen would go
                         // unheard.
                         followScreen(screen);
                         observer();
                     });
    QObject::connect(application, &QGuiApplication::screenRemoved, context.get(), [observer](QScreen*) { observer(); });
    QObject::connect(application, &QGuiApplication::primaryScreenChanged, context.get(),
                     [observer](QScreen*) { observer(); });
    return context;
}

}  // namespace nimbrel
