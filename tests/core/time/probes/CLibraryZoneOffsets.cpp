// Prints the C library's offset from UTC of its local time, under the `TZ` and `TZDIR` it runs with, at
// <start> and every <step> seconds before <end>: a line "<instant> <offset>" for the first instant and for each
// whose offset differs from the one before.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <start> <end> <step>\n", argv[0]);
        return 2;
    }
    const std::int64_t start = std::strtoll(argv[1], nullptr, 10);
    const std::int64_t end = std::strtoll(argv[2], nullptr, 10);
    const std::int64_t step = std::strtoll(argv[3], nullptr, 10);
    if (step <= 0) return 2;
    tzset();
    long before = 0;
    for (std::int64_t instant = start; instant < end; instant += step) {
        const std::time_t time = instant;
        std::tm local{};
        if (localtime_r(&time, &local) == nullptr) return 1;
        if (instant == start || local.tm_gmtoff != before) std::printf("%" PRId64 " %ld\n", instant, local.tm_gmtoff);
        before = local.tm_gmtoff;
    }
    return 0;
}
