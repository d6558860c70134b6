#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include <QSocketNotifier>
#include <QTimer>

#include "platform/files/FileDescriptor.h"

namespace nimbrel {

// Listens on a Unix stream socket that only the user may connect to, on the event loop of the
// thread that creates it, and hands every accepted connection (non-blocking, closed on exec) to its
// owner. No failure of accept() ends the listening: a connection that went away before it was taken
// is passed over, and on any other failure (most often a process out of descriptors or memory) the
// listener pauses for 100 ms before it tries again, so the loop never spins. The owner hears
// the first failure of each run of failures once. Destroying the listener closes the socket and
// removes its file.
class UnixSocketListener {
public:
    struct Handlers {
        // Takes the new connection. It must not destroy the listener.
        std::function<void(FileDescriptor connection)> connected;
        // The first failure (an errno value) after a working accept, or since listening began.
        std::function<void(int error)> failing;
    };

    explicit UnixSocketListener(Handlers handlers);
    ~UnixSocketListener();
    UnixSocketListener(const UnixSocketListener&) = delete;
    UnixSocketListener& operator=(const UnixSocketListener&) = delete;

    // Listens on a socket that only the user may read and write, and then puts it at `path` in place
    // of whatever file is there (left by an earlier process): the file appears only once connections
    // are taken. False, with errno set, when it cannot; call it once.
    bool listen(const std::filesystem::path& path);
    bool isListening() const { return notifier_ != nullptr; }

private:
    void acceptPending();
    void pause();

    Handlers handlers_;
    FileDescriptor socket_;
    std::filesystem::path path_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer retry_;
    bool failing_ = false;
};

}  // namespace nimbrel
