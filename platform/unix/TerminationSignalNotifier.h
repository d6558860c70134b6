#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace nimbrel {

// Turns SIGINT, SIGTERM, SIGHUP and SIGQUIT into a Qt signal on the event loop, so that an interrupt,
// a polite kill or a closed terminal ends the program through its normal quit path. The handler only
// writes the signal number into a pipe (the self-pipe pattern) and counts the request in the request
// notice; everything else happens on the thread that owns the notifier. SIGPIPE is ignored for the
// whole process from then on: a peer that closes its end of a socket makes a write fail, never the
// program end. At most one notifier exists at a time; destroying it leaves the four signals ignored,
// so that requests arriving while the program tears down cannot kill it before it exits.
class TerminationSignalNotifier : public QObject {
    Q_OBJECT

public:
    // Installs the handlers and their pipe without a notifier, which needs the Qt application, then lets
    // the four signals through on the calling thread, where the launcher held them back: called first
    // thing in the program, a request that came earlier, or comes before the application exists, waits
    // in the pipe for the notifier. The notifier installs them itself when this was not called. Throws
    // std::system_error when no pipe or notice can be made.
    static void catchRequests();

    // A descriptor that becomes readable at the process's first request and stays so for the rest of the
    // process (it is never read, nor closed), for a thread that must learn of the end from the moment the
    // request arrives, without the notifier's thread; the handler writes to it as it writes to the pipe.
    // -1 before `catchRequests`.
    static int requestNotice();

    explicit TerminationSignalNotifier(QObject* parent = nullptr);
    ~TerminationSignalNotifier() override;

Q_SIGNALS:
    // `fromWithin` when the process sent the signal to itself: GLib does so, with SIGTERM, when a bus
    // connection of its own that ends the process on its close (its default) closes.
    void terminationRequested(int signalNumber, bool fromWithin);

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace nimbrel
