// The Focus store reader on large documents, the track title cleaning on long titles, and the
// meeting-link search over long event notes.
#include <string>

#include <benchmark/benchmark.h>

#include "core/events/FocusStateParser.h"
#include "core/events/MediaTitlePolicy.h"
#include "core/events/MeetingURLExtractor.h"

namespace nimbrel {
namespace {

// An assertions document with `records` stale records, the asserted mode last, and a configurations
// document with as many modes, the asserted custom mode last.
struct FocusStore {
    std::string assertions;
    std::string configurations;
};

// Each stale record and mode is written with a trailing comma, so the entry appended after the
// loop must always follow to keep both documents valid JSON; with `records` at 0 that entry stands
// alone.
FocusStore largeFocusStore(int records) {
    FocusStore store;
    store.assertions = R"({"data": [{"storeAssertionRecords": [)";
    store.configurations = R"({"data": [{"modeConfigurations": {)";
    for (int i = 0; i < records; ++i) {
        const auto id = std::to_string(i);
        // The raw literal runs over the line end, so its line break and indentation become part of
        // the document, as whitespace between JSON members, and count in its size.
        store.assertions += R"({"assertionUUID": ")" + id + R"(", "assertionDetails": {"assertionDetailsReason": "user",
            "assertionDetailsModeIdentifier": ""}, "assertionStartDateTimestamp": 7.0e8}, )";
        // The index keeps the keys and identifiers distinct: 3 gives "mode-3",
        // "com.example.mode-3" and "Mode 3".
        store.configurations += R"("mode-)" + id + R"(": {"mode": {"modeIdentifier": "com.example.mode-)" + id +
                                R"(", "name": "Mode )" + id +
                                R"(", "symbolImageName": "star"}, "triggers": {"triggers": []}}, )";
    }
    store.assertions += R"({"assertionDetails": {"assertionDetailsModeIdentifier": "com.example.studio"}}]}]})";
    // The identifier must match the one in the last assertion, which is what ties the two
    // documents together.
    store.configurations +=
        R"("studio": {"mode": {"modeIdentifier": "com.example.studio", "name": "Studio", "symbolName": "paintbrush"}}}}]})";
    return store;
}

void BM_FocusResolveCustomMode(benchmark::State& state) {
    const auto store = largeFocusStore(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(FocusStateParser::resolve(store.assertions, store.configurations));
    }
    // Both documents are passed to each call, so the throughput counts the size of the two
    // together.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(store.assertions.size() + store.configurations.size()));
}
BENCHMARK(BM_FocusResolveCustomMode)->Arg(10)->Arg(1000);

void BM_CleanedTitle(benchmark::State& state) {
    std::string title = "A Song With A Rather Long Name";
    // With 100 the loop adds 990 characters, " (Part 0)" to " (Part 99)"; with 0 only the ending
    // below is added to the name.
    for (int i = 0; i < state.range(0); ++i) {
        title += " (Part " + std::to_string(i) + ")";
    }
    title += " (feat. Someone Else) [Live at the Hall] - 2011 Remaster";
    for (auto _ : state) {
        benchmark::DoNotOptimize(MediaTitlePolicy::cleanedTitle(title));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(title.size()));
}
BENCHMARK(BM_CleanedTitle)->Arg(0)->Arg(100);

void BM_MeetingLinkInNotes(benchmark::State& state) {
    std::string notes;
    for (int i = 0; i < state.range(0); ++i) {
        notes += "Agenda item " + std::to_string(i) + ": see https://docs.example.com/page/" + std::to_string(i) +
                 " (draft), then discuss.\n";
    }
    // The meeting link follows every other link, and the room text holds none, so it can only be
    // found at the end of the notes.
    notes += "Join: https://us02web.zoom.us/j/81234567890?pwd=abcdef.";
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeetingURLExtractor::extract(std::nullopt, "Room 4", notes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(notes.size()));
}
// The argument is the number of agenda lines, each with a link of its own that is no meeting link.
BENCHMARK(BM_MeetingLinkInNotes)->Arg(10)->Arg(1000);

}  // namespace
}  // namespace nimbrel
