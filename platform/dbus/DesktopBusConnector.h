#pragma once

#include <functional>
#include <thread>

#include <QObject>

namespace nimbrel {

// The desktop's session and system buses, connected for the program on a thread of its own as it starts.
// Qt makes a bus's connection the first time the bus is asked for, and whoever asks waits while Qt's bus
// thread connects to the bus's daemon; asked here first, the main thread's own asks (Qt's accessibility
// bridge as the event loop starts, the desktop's clients as the components are built) find the
// connections made, or wait only for what is left of them. The session bus's connection ending (its
// daemon gone with the login session) is told to `sessionBusLost` on the main thread, once. Made and
// destroyed on the main thread; its end waits for the thread.
class DesktopBusConnector final : public QObject {
    Q_OBJECT

public:
    explicit DesktopBusConnector(std::function<void()> sessionBusLost);
    ~DesktopBusConnector() override;
    DesktopBusConnector(const DesktopBusConnector&) = delete;
    DesktopBusConnector& operator=(const DesktopBusConnector&) = delete;

private Q_SLOTS:
    void sessionBusDisconnected();

private:
    std::function<void()> sessionBusLost_;
    std::thread thread_;
};

}  // namespace nimbrel
