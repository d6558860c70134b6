// The to-do application's Today reply of 500 to-dos read into to-do items.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/simulated/ToDoReplyParser.h"

namespace nimbrel {
namespace {

std::string todayReply(int count) {
    const std::string fs = "\x1f";
    std::string reply;
    for (int index = 0; index < count; ++index) {
        // Every third record has no due value. The others run in steps of 60 on both sides of
        // zero: index 1 gives -14940, index 250 gives 0 and index 499 gives 14940.
        const std::string due = index % 3 == 0 ? "none" : std::to_string((index - 250) * 60);
        reply += "Follow up on the quarterly report " + std::to_string(index) + fs + "4kQ9tZ" + std::to_string(index) +
                 fs + due + fs + "Work" + fs + "Errand, Home" + "\x1e";
    }
    return reply;
}

void BM_FiveHundredToDos(benchmark::State& state) {
    // Built once outside the loop, so only the parsing is timed and each iteration reads the same
    // text.
    const std::string reply = todayReply(500);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToDoReplyParser::tasks(reply, WallInstant()));
    }
}
BENCHMARK(BM_FiveHundredToDos);

}  // namespace
}  // namespace nimbrel
