#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include <QObject>

#include "platform/dbus/DesktopBus.h"

typedef struct _GCancellable GCancellable;

namespace nimbrel {

// The desktop's session and system buses, connected for the program as it starts, each on a thread of its own.
// The thread first has the bus answer a connection of GIO's own (the connection and the bus's Hello wait on
// GIO's threads and hold none of Qt's), then asks Qt for the bus, which Qt's bus thread now connects at once,
// and settles the bus's DesktopBus on the main thread with Qt's connection. A bus that does not answer is
// waited for as long as the program runs; one that refuses, or has no address, is asked of Qt all the same
// (Qt finds it missing as fast) and settles as absent. The session bus's connection ending (its daemon gone
// with the login session) is told to `sessionBusLost` on the main thread, once. Made and destroyed on the main
// thread; its end gives up the waits still under way and joins the threads.
class DesktopBusConnector final : public QObject {
    Q_OBJECT

public:
    DesktopBusConnector(DesktopBuses buses, std::function<void()> sessionBusLost);
    ~DesktopBusConnector() override;
    DesktopBusConnector(const DesktopBusConnector&) = delete;
    DesktopBusConnector& operator=(const DesktopBusConnector&) = delete;

    const DesktopBuses& buses() const { return buses_; }
    // Whether the session bus has answered, or was found missing: from then on an ask of Qt for it holds no
    // one for long. Any thread.
    bool sessionBusAnswered() const { return sessionBusAnswered_; }

private Q_SLOTS:
    void sessionBusDisconnected();

private:
    void connect(bool session);

    DesktopBuses buses_;
    std::function<void()> sessionBusLost_;
    GCancellable* cancellable_ = nullptr;
    std::atomic<bool> sessionBusAnswered_ = false;
    std::thread session_;
    std::thread system_;
};

}  // namespace nimbrel
