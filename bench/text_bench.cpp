// Canonical text comparison and hashing: the cost of every text equality in events and payloads and
// of keying maps by semantic keys.
#include <string>

#include <benchmark/benchmark.h>

#include "core/text/CanonicalText.h"

namespace {

void equalAsciiKeys(benchmark::State& state) {
    // The two keys agree in their first 19 characters and differ only in the case of the 20th, so
    // a left-to-right comparison finds no early difference.
    const std::string lhs = "connectivity.default";
    const std::string rhs = "connectivity.defaulT";
    for (auto _ : state) {
        // DoNotOptimize makes the result count as used; otherwise the compiler could drop the call
        // and the loop would time nothing.
        benchmark::DoNotOptimize(nimbrel::canonicallyEqual(lhs, rhs));
    }
}
BENCHMARK(equalAsciiKeys);

void equalComposedAndDecomposedTitles(benchmark::State& state) {
    const std::string lhs = "Caf\u00E9 del Mar \u2014 Ib\u00EDza Sessi\u00F3n";
    const std::string rhs = "Cafe\u0301 del Mar \u2014 Ibi\u0301za Sesio\u0301n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(nimbrel::canonicallyEqual(lhs, rhs));
    }
}
BENCHMARK(equalComposedAndDecomposedTitles);

void hashAsciiKey(benchmark::State& state) {
    const std::string key = "media.nowplaying";
    for (auto _ : state) {
        benchmark::DoNotOptimize(nimbrel::canonicalHash(key));
    }
}
BENCHMARK(hashAsciiKey);

void hashAccentedTitle(benchmark::State& state) {
    const std::string title = "Caf\u00E9 del Mar \u2014 Ib\u00EDza Sessi\u00F3n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(nimbrel::canonicalHash(title));
    }
}
BENCHMARK(hashAccentedTitle);

}  // namespace
