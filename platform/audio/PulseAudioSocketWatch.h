#pragma once

#include <filesystem>
#include <vector>

#include <pulse/mainloop-api.h>

#include "platform/files/FileDescriptor.h"

namespace nimbrel {

class PulseAudioMainLoop;

// Tells, on the sound-server connection's loop, when one of the server's local sockets appears (made,
// or moved into place), so that a connection that is lost or was never made is tried then rather than
// at the back-off's next try. Each socket's folder is watched through inotify, or, while that folder
// does not exist, the nearest folder above it that does, going down as the folders on the way appear.
// The inotify descriptor is one of the loop's I/O events: the watch has no thread of its own. A socket
// whose folder cannot be watched (no inotify, no permission to read the folder) is left to the back-off,
// which is logged once. Every call is made with the loop's lock held, or while its thread does not run.
class PulseAudioSocketWatch {
public:
    using Appeared = void (*)(void* userdata);

    PulseAudioSocketWatch() = default;
    ~PulseAudioSocketWatch();
    PulseAudioSocketWatch(const PulseAudioSocketWatch&) = delete;
    PulseAudioSocketWatch& operator=(const PulseAudioSocketWatch&) = delete;

    // Begins watching on `loop`, which outlives the watch: `appeared(userdata)` runs on the loop's thread
    // each time a watched socket appears. Once.
    void start(PulseAudioMainLoop& loop, Appeared appeared, void* userdata);
    // Watches one more socket (an absolute path); one watched already is left as it is. A socket there
    // now is not reported: only one that appears later.
    void watch(const std::filesystem::path& socket);

private:
    struct Target {
        std::filesystem::path socket;
        // The folder watched for it, and its inotify watch; -1 for none.
        std::filesystem::path folder;
        int descriptor = -1;
    };

    static void readable(pa_mainloop_api* api, pa_io_event* event, int fd, pa_io_event_flags_t flags, void* watch);
    // Reads what inotify has queued; false when it cannot be read any more.
    bool drain();
    // One event of inotify: whether a watched socket appeared.
    bool heard(int descriptor, std::uint32_t mask, std::string_view name);
    // Watches the nearest existing folder on the way to the target's socket, in place of the one before.
    void arm(Target& target);
    // Arms the target again: whether its socket's own folder is watched now and the socket is there.
    bool armedAtSocket(Target& target);
    void release(int descriptor);
    void fail(const char* what, int error);

    PulseAudioMainLoop* loop_ = nullptr;
    Appeared appeared_ = nullptr;
    void* userdata_ = nullptr;
    FileDescriptor inotify_;
    pa_io_event* event_ = nullptr;
    std::vector<Target> targets_;
    bool failureLogged_ = false;
};

}  // namespace nimbrel
