/*
 * Times the settings code on two inputs, the default document and a stored version 5 document.
 * Loading from text, normalizing and encoding to text are measured apart; where a stage takes a
 * document instead of text, that document is made before the timed loop. Results go through
 * DoNotOptimize so that the compiler cannot drop work whose result is otherwise unused.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "core/settings/SettingsMigrator.h"

namespace {

using nimbrel::SettingsMigrator;
using nimbrel::SettingsSchema;

// A stored document of version 5: no hot key, glass style, the old idle choice, hover expansion on,
// and a few values out of range.
const std::string version5Document = R"({
  "schemaVersion" : 5,
  "general" : { "idleContent" : "lastEvent", "expandOnHover" : true, "peekDurationSeconds" : 0.2 },
  "appearance" : { "lockScreenGlassStyle" : "glass", "lockScreenGlassFrost" : 0.5, "sizeScale" : 2 },
  "displays" : { "hiddenInAppBundleIdentifiers" : [ "Com.Example.Player ", "com.example.player" ] },
  "notifications" : { "battery" : { "lowBatteryThresholdPercent" : 80 } }
})";

// The text is encoded on the first call and kept in the static, so later calls hand out the same
// bytes.
const std::string& defaultDocument() {
    static const std::string bytes = SettingsMigrator::encode(SettingsSchema::defaults());
    return bytes;
}

void BM_LoadDefaultDocument(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SettingsMigrator::load(defaultDocument()));
    }
}
BENCHMARK(BM_LoadDefaultDocument);

void BM_LoadVersion5Document(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SettingsMigrator::load(version5Document));
    }
}
BENCHMARK(BM_LoadVersion5Document);

void BM_NormalizeDefaultDocument(benchmark::State& state) {
    // Made once and const, so each iteration times normalize alone on the same input.
    const auto document = SettingsSchema::defaults();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SettingsMigrator::normalize(document));
    }
}
BENCHMARK(BM_NormalizeDefaultDocument);

void BM_EncodeDefaultDocument(benchmark::State& state) {
    const auto document = SettingsSchema::defaults();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SettingsMigrator::encode(document));
    }
}
BENCHMARK(BM_EncodeDefaultDocument);

void BM_EncodeMigratedVersion5Document(benchmark::State& state) {
    // Loading before the loop keeps the cost of the migration out of the encoding time.
    const auto document = SettingsMigrator::load(version5Document);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SettingsMigrator::encode(document));
    }
}
BENCHMARK(BM_EncodeMigratedVersion5Document);

}  // namespace
