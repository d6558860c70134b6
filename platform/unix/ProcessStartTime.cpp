#include "platform/unix/ProcessStartTime.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FileDescriptor.h"

namespace nimbrel::ProcessStartTime {

namespace {

// A record is some 300 bytes: 52 numbers after a name of at most 64.
constexpr std::size_t recordLimit = 4096;
// "starttime" is the 22nd field, the 20th after the name's closing parenthesis.
constexpr int startFieldAfterName = 20;

std::int64_t ticksPerSecond() {
    static const long ticks = ::sysconf(_SC_CLK_TCK);
    return ticks > 0 ? ticks : 100;
}

// The record of the process, read no further than the limit; nothing when it cannot be read whole.
std::optional<std::string> record(pid_t processID) {
    const std::string path = "/proc/" + std::to_string(processID) + "/stat";
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat status {};
    if (!file.isValid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::array<char, recordLimit> bytes{};
    std::size_t length = 0;
    for (;;) {
        const auto count = ::read(file.get(), bytes.data() + length, bytes.size() - length);
        if (count == 0) {
            return std::string(bytes.data(), length);
        }
        if (count < 0 && errno != EINTR) {
            return std::nullopt;
        }
        length += count > 0 ? static_cast<std::size_t>(count) : 0;
        if (length == bytes.size()) {
            return std::nullopt;
        }
    }
}

}  // namespace

std::optional<std::int64_t> of(pid_t processID) {
    const auto text = record(processID);
    // The name, in parentheses, may hold spaces and parentheses itself; one space parts the fields.
    const std::size_t nameEnd = text ? text->rfind(')') : std::string::npos;
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::string_view rest = std::string_view(*text).substr(nameEnd + 1);
    for (int field = 0; field < startFieldAfterName; ++field) {
        const std::size_t space = rest.find(' ');
        if (space == std::string_view::npos) {
            return std::nullopt;
        }
        rest.remove_prefix(space + 1);
    }
    std::int64_t tick = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), tick);
    if (error != std::errc() || end == rest.data() || (end != rest.data() + rest.size() && *end != ' ')) {
        return std::nullopt;
    }
    return tick;
}

std::int64_t now() {
    timespec time{};
    ::clock_gettime(CLOCK_BOOTTIME, &time);
    return static_cast<std::int64_t>(time.tv_sec) * ticksPerSecond() +
           static_cast<std::int64_t>(time.tv_nsec) * ticksPerSecond() / 1'000'000'000;
}

}  // namespace nimbrel::ProcessStartTime
