// A main thread held, as a debugger that stops it alone holds it, for a copy of the program under test,
// preloaded into it (LD_PRELOAD): while the file that $NIMBREL_MAIN_THREAD_HELD_BY names is there, the
// process's first thread, back from a wait of its event loop, goes no further until the file is removed,
// and says so by making the file "<that file>.held"; the other threads run on. A signal's arrival, which
// wakes the event loop, is thus not served until the hold is let go.
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "FileHold.h"

extern "C" int poll(pollfd* descriptors, nfds_t count, int timeout) {
    using Poll = int (*)(pollfd*, nfds_t, int);
    static const auto next = reinterpret_cast<Poll>(::dlsym(RTLD_NEXT, "poll"));
    const int result = next(descriptors, count, timeout);
    if (::gettid() == ::getpid()) {
        const int savedErrno = errno;
        nimbrel::probes::holdWhileAsked("NIMBREL_MAIN_THREAD_HELD_BY");
        errno = savedErrno;
    }
    return result;
}
