#include "platform/audio/PulseAudioSocketWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/AppLogger.h"
#include "platform/audio/PulseAudioMainLoop.h"

namespace nimbrel {

namespace {

// What a watched folder tells: an entry made or moved in (the socket, or a folder on the way to it), and
// the folder itself gone.
constexpr std::uint32_t socketFolderEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t socketFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

// At most this much is read at each wake of the loop; what is left wakes it again.
constexpr std::size_t socketEventBytes = 4096;
constexpr int socketEventReads = 8;

}  // namespace

PulseAudioSocketWatch::~PulseAudioSocketWatch() {
    if (event_ != nullptr) loop_->api()->io_free(event_);
}

void PulseAudioSocketWatch::start(PulseAudioMainLoop& loop, Appeared appeared, void* userdata) {
    loop_ = &loop;
    appeared_ = appeared;
    userdata_ = userdata;
    inotify_ = FileDescriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!inotify_.isValid()) {
        fail("inotify", errno);
        return;
    }
    pa_mainloop_api* const api = loop.api();
    event_ = api->io_new(api, inotify_.get(), PA_IO_EVENT_INPUT, readable, this);
    if (event_ == nullptr) {
        inotify_.close();
        fail("loop event", 0);
    }
}

void PulseAudioSocketWatch::watch(const std::filesystem::path& socket) {
    if (!inotify_.isValid()) return;
    if (std::ranges::any_of(targets_, [&](const Target& target) { return target.socket == socket; })) return;
    targets_.push_back({.socket = socket, .folder = {}, .descriptor = -1});
    arm(targets_.back());
}

void PulseAudioSocketWatch::readable(pa_mainloop_api* api, pa_io_event* event, int, pa_io_event_flags_t,
                                     void* userdata) {
    auto* const watch = static_cast<PulseAudioSocketWatch*>(userdata);
    if (watch->drain()) return;
    api->io_free(event);
    watch->event_ = nullptr;
    watch->inotify_.close();
    watch->targets_.clear();
}

bool PulseAudioSocketWatch::drain() {
    bool appeared = false;
    bool readable = true;
    alignas(inotify_event) char buffer[socketEventBytes];
    for (int reads = 0; reads < socketEventReads; ++reads) {
        const ssize_t got = ::read(inotify_.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) break;
        if (got <= 0) {
            fail("read", got < 0 ? errno : 0);
            readable = false;
            break;
        }
        const auto size = static_cast<std::size_t>(got);
        for (std::size_t offset = 0; offset + sizeof(inotify_event) <= size;) {
            inotify_event event{};
            std::memcpy(&event, buffer + offset, sizeof event);
            const std::size_t length = sizeof(inotify_event) + event.len;
            if (offset + length > size) break;
            const char* const name = buffer + offset + sizeof(inotify_event);
            appeared = heard(event.wd, event.mask, std::string_view(name, strnlen(name, event.len))) || appeared;
            offset += length;
        }
    }
    if (appeared) appeared_(userdata_);
    return readable;
}

bool PulseAudioSocketWatch::heard(int descriptor, std::uint32_t mask, std::string_view name) {
    if ((mask & IN_Q_OVERFLOW) != 0) {
        // Events were lost: watch afresh, and try the server in case its socket was among them.
        for (Target& target : targets_)
            arm(target);
        return true;
    }
    bool appeared = false;
    for (Target& target : targets_) {
        if (target.descriptor != descriptor) continue;
        // The folder went, and may be back already with the socket in it: a socket found once its folder is
        // watched again was made after the folder went.
        if ((mask & socketFolderGone) != 0) {
            appeared = armedAtSocket(target) || appeared;
            continue;
        }
        const std::filesystem::path below = target.socket.lexically_relative(target.folder);
        if (below.empty() || name != below.begin()->native()) continue;
        if (target.folder == target.socket.parent_path()) {
            appeared = true;
            continue;
        }
        // A folder on the way was made: the socket may be in place already when its folder is watched.
        appeared = armedAtSocket(target) || appeared;
    }
    return appeared;
}

bool PulseAudioSocketWatch::armedAtSocket(Target& target) {
    arm(target);
    std::error_code error;
    return target.folder == target.socket.parent_path() && std::filesystem::exists(target.socket, error);
}

void PulseAudioSocketWatch::arm(Target& target) {
    std::filesystem::path folder = target.socket.parent_path();
    // Each folder on the way may be made while the one above it is being watched: once for each of them,
    // the way down is tried again.
    auto descents = std::distance(folder.begin(), folder.end());
    for (;;) {
        const int descriptor = inotify_add_watch(inotify_.get(), folder.c_str(), socketFolderEvents);
        if (descriptor >= 0) {
            target.folder = folder;
            const int before = std::exchange(target.descriptor, descriptor);
            if (before != descriptor) release(before);
            // A folder on the way made before this watch began is never heard of: the watch goes down to it.
            const std::filesystem::path below = target.socket.lexically_relative(folder);
            std::error_code error;
            if (folder != target.socket.parent_path() && descents-- > 0 &&
                std::filesystem::is_directory(folder / *below.begin(), error)) {
                folder = target.socket.parent_path();
                continue;
            }
            return;
        }
        const int error = errno;
        if ((error == ENOENT || error == ENOTDIR) && folder.has_relative_path()) {
            folder = folder.parent_path();
            continue;
        }
        target.folder.clear();
        release(std::exchange(target.descriptor, -1));
        fail("watch", error);
        return;
    }
}

void PulseAudioSocketWatch::release(int descriptor) {
    if (descriptor < 0) return;
    if (std::ranges::any_of(targets_, [&](const Target& target) { return target.descriptor == descriptor; })) return;
    // A watch whose folder went is gone already; inotify refuses it then, which changes nothing.
    inotify_rm_watch(inotify_.get(), descriptor);
}

void PulseAudioSocketWatch::fail(const char* what, int error) {
    if (std::exchange(failureLogged_, true)) return;
    AppLogger::sources().error(
        QStringLiteral("sound server socket watch failed (%1: %2); the server's return is found by trying again")
            .arg(QString::fromUtf8(what), QString::fromStdString(std::generic_category().message(error))));
}

}  // namespace nimbrel
