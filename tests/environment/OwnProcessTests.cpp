// A test that runs in a process of its own (tests/support/OwnProcess.h) checks there in each repetition of a
// repeated run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace nimbrel {
namespace {

// The parts of a repeated run's output, each from the line that begins a repetition.
std::vector<std::string> repetitions(const std::string& output) {
    const std::string start = "Repeating all tests (iteration ";
    std::vector<std::string> parts;
    for (auto at = output.find(start); at != std::string::npos;) {
        const auto next = output.find(start, at + start.size());
        parts.push_back(output.substr(at, next - at));
        at = next;
    }
    return parts;
}

TEST(OwnProcessTests, ATestRepeatedChecksInItsOwnProcessEachTime) {
    const std::string probe = NIMBREL_OWN_PROCESS_PROBE;
    const testing_support::ChildRun run = testing_support::runChild(
        probe, {probe, "--gtest_repeat=3", "--gtest_color=no"},
        testing_support::environmentWith({{"GTEST_TOTAL_SHARDS", std::nullopt}, {"GTEST_SHARD_INDEX", std::nullopt}}));
    EXPECT_TRUE(run.exitedWith(1)) << run.status << "\n" << run.output;
    const std::vector<std::string> parts = repetitions(run.output);
    ASSERT_EQ(parts.size(), 3U) << run.output;
    for (const std::string& part : parts)
        EXPECT_NE(part.find("failed in its own process"), std::string::npos) << part;
}

}  // namespace
}  // namespace nimbrel
