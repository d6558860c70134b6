#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QThread>

#include "app/shell/InstanceConnection.h"

namespace nimbrel {

struct InstanceChannelLimits {
    // Connections open at once (room for the launches of a burst that wait for the start); one more takes
    // the place of the one that has gone longest without a request, one whose peer waits on this copy last.
    std::size_t openConnections = 16;
    InstanceConnectionLimits eachConnection;
};

// This copy's end of the talk between running copies (see InstanceProtocol.h): it answers build
// queries with this copy's build text and reports quit and activation requests. It answers a request to
// come forward only with what this copy did: "activated" once its main thread has come forward (the
// handlers of `activationRequested` have returned), so a copy still starting, or whose main thread is
// busy or held, gives no answer meanwhile; once its end has begun, it refuses, the requests still waiting
// too, and the newcomer that asked waits for the end. The requests that came during the start, those that
// come while one waits for the main thread, and those of launches that began before the copy last came
// forward (the peer's process, as the kernel tells it) bring the copy forward once (`activationRequested`):
// a burst of launches brings it forward once, however late some of them ask. The end has begun from the
// moment the process is asked to end (the end notice, watched on the channel's own thread, so that a
// signal the busy or held main thread has not served yet counts) or `markEnding` is called. Connections
// from processes of other users are closed unanswered. Each connection is served on its own, in the
// order of its requests, with a deadline for its next request; beyond the limit of open connections, a
// new one closes the one that has gone longest without a request, one whose peer waits on the copy last,
// so that idle peers never keep a newcomer from its answer.
//
// The socket and its connections run on a thread of the channel's own, so a copy answers a newcomer's
// build query at once also while its main thread is busy (starting up, most of all): a copy that does
// not answer is taken for one that is stopped or hung. Its signals come on the thread that made the
// channel, from that thread's event loop.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    // `endNotice` (none when -1) is a descriptor that becomes readable once the process is asked to end
    // and stays so (`TerminationSignalNotifier::requestNotice`); it must outlive the channel.
    InstanceChannel(const std::filesystem::path& directory, QString buildText, InstanceChannelLimits limits = {},
                    int endNotice = -1, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // False when the socket could not be created; the copy then cannot be found by later ones.
    bool isListening() const { return listening_; }
    QString socketPath() const { return socketPath_; }
    // This copy has started: the requests to come forward that waited meanwhile are passed on to its main
    // thread, and later ones as they come. Any thread.
    void markStarted();
    // This copy's end has begun: from now on a request to come forward, and one still waiting for the
    // start, is answered "ending", and its connection is held open until the channel goes, as for a quit
    // request. Any thread.
    void markEnding();

Q_SIGNALS:
    void terminationRequested();
    void activationRequested();

private:
    class Responder;

    // Runs `work` on the channel's thread and waits for it.
    void onChannelThread(const std::function<void()>& work);
    // Runs `respond` with the responder on the channel's thread, without waiting.
    void toResponder(void (Responder::*respond)());

    QString socketPath_;
    bool listening_ = false;
    // Set on any thread, read on the channel's thread.
    std::atomic<bool> ending_ = false;
    // A request to quit waits for the main thread: set on the channel's thread, cleared on the main thread
    // once it has served it.
    std::atomic<bool> terminationWaits_ = false;
    QThread thread_;
    // Lives on the channel's thread, so that work can be sent there.
    QObject threadContext_;
    std::unique_ptr<Responder> responder_;
};

}  // namespace nimbrel
