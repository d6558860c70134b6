#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QDBusConnection>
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
// with the login session) is told to `sessionBusLost` on the main thread, once; so is a session bus that
// answered GIO and is gone once Qt's connection is made (the bus is asked once over that connection to learn so),
// which is left unsettled. Made and destroyed on the main thread; its end gives up the waits for GIO's answers
// still under way and joins the threads.
class DesktopBusConnector final : public QObject {
    Q_OBJECT

public:
    DesktopBusConnector(DesktopBuses buses, std::function<void()> sessionBusLost);
    ~DesktopBusConnector() override;
    DesktopBusConnector(const DesktopBusConnector&) = delete;
    DesktopBusConnector& operator=(const DesktopBusConnector&) = delete;

    const DesktopBuses& buses() const { return buses_; }
    // Settles now each bus whose connection is made within `bound` (a bus that answers does so within a
    // millisecond or two of the program's start), so that a start that follows finds them settled; the
    // others settle when their connection is made.
    void settleWithin(std::chrono::milliseconds bound);

private Q_SLOTS:
    void sessionBusDisconnected();

private:
    void connect(bool session);
    // Settles the bus with the connection Qt made, unless it is settled already.
    void settle(bool session, QDBusConnection connection);
    // The cancellable of a thread's wait for its bus; none once the end has begun.
    GCancellable* waitToGiveUp();

    DesktopBuses buses_;
    std::function<void()> sessionBusLost_;
    std::mutex lock_;
    // The connections Qt made, the session bus's and the system bus's.
    std::array<std::optional<QDBusConnection>, 2> made_;
    std::condition_variable connectionMade_;
    bool ending_ = false;
    std::vector<GCancellable*> waits_;
    std::thread session_;
    std::thread system_;
};

}  // namespace nimbrel
