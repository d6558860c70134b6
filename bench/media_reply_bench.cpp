// The players' metadata reply read into a now-playing snapshot: a typical reply and one with long
// free-text fields.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/simulated/MediaReplyParser.h"

namespace nimbrel {
namespace {

std::string reply(const std::string& text) {
    const std::string us = "\x1f";
    return "playing" + us + text + us + text + us + text + us + "123,456" + us + "245.3" + us + "8A1B2C3D4E5F" + us +
           "true" + us + "false";
}

void parseReply(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(MediaReplyParser::fetchResult(text, MediaContent::Provider::otherPlayers));
    }
}

void BM_TypicalReply(benchmark::State& state) {
    parseReply(state, reply("Some Song Title"));
}
BENCHMARK(BM_TypicalReply);

void BM_LongReply(benchmark::State& state) {
    parseReply(state, reply(std::string(4096, 'x')));
}
BENCHMARK(BM_LongReply);

}  // namespace
}  // namespace nimbrel
