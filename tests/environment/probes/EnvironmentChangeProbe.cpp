// Changes its environment with the call its first argument names (setenv, unsetenv, putenv or clearenv) while
// a second thread of its own runs ("beside-a-thread"), so with no descriptor free to open
// ("beside-a-thread-with-no-descriptor-free"), or once that thread has ended ("alone"), then says what
// NIMBREL_GUARD_PROBE reads as and exits 0.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string_view>
#include <thread>

namespace {

char assignment[] = "NIMBREL_GUARD_PROBE=put";

bool change(std::string_view call) {
    if (call == "setenv") return setenv("NIMBREL_GUARD_PROBE", "set", 1) == 0;
    if (call == "unsetenv") return unsetenv("NIMBREL_GUARD_PROBE") == 0;
    if (call == "putenv") return putenv(assignment) == 0;
    if (call == "clearenv") return clearenv() == 0;
    return false;
}

// Lowers the limit of descriptors below every one open: none is free.
bool leaveNoDescriptorFree() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    limit.rlim_cur = 0;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: %s setenv|unsetenv|putenv|clearenv "
                     "beside-a-thread|beside-a-thread-with-no-descriptor-free|alone\n",
                     argv[0]);
        return 2;
    }
    std::promise<void> changed;
    std::thread second([done = changed.get_future()] { done.wait(); });
    if (std::string_view(argv[2]) == "alone") {
        changed.set_value();
        second.join();
    }
    if (std::string_view(argv[2]) == "beside-a-thread-with-no-descriptor-free" && !leaveNoDescriptorFree()) return 2;
    const bool made = change(argv[1]);
    if (second.joinable()) {
        changed.set_value();
        second.join();
    }
    if (!made) return 2;
    const char* value = std::getenv("NIMBREL_GUARD_PROBE");
    std::printf("NIMBREL_GUARD_PROBE=%s\n", value != nullptr ? value : "(unset)");
    return 0;
}
