#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace nimbrel::testing_support {

// Set in the environment of a process that `ranInItsOwnProcess` starts, to the test and call it runs.
inline constexpr const char* ownProcessMarker = "NIMBREL_TEST_IN_ITS_OWN_PROCESS";

// Whether this process runs a test in its own process, for `ranInItsOwnProcess`.
inline bool inATestsOwnProcess() {
    return std::getenv(ownProcessMarker) != nullptr;
}

// Counts the calls of `ranInItsOwnProcess` in the test that runs, from 0 again at each start of a test, each
// repetition's under --gtest_repeat too. Registered with GoogleTest as the test process that includes this
// header starts.
class OwnProcessCalls final : public ::testing::EmptyTestEventListener {
public:
    // The number of this call in the test that runs: 1 at its first.
    static int next() { return ++calls(); }

    void OnTestStart(const ::testing::TestInfo&) override { calls() = 0; }

private:
    static int& calls() {
        static int count = 0;
        return count;
    }
};

inline const bool ownProcessCallsCounted = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnProcessCalls);
    return true;
}();

// Runs the calling test again, alone, in a new process of the test executable whose environment holds the
// `changes` from its start: for a test of what reads its process's environment, which no thread changes once a
// second one runs. Answers whether the caller is to skip what follows. In the test's own run it waits for that
// process, fails the test where the test fails there (with what it wrote), skips it where it was skipped there,
// and answers true. In the process it started it answers false at the same call (the test's first, second, ...
// call), so that the test goes on there in that environment (having done again what it did before the call),
// and true at every other: a test may call it for each of several environments in turn, each then served by a
// process of its own. What the test's own run made for it (a folder) reaches that process through the `changes`.
//
//     TEST(Suite, Name) {
//         if (testing_support::ranInItsOwnProcess({{"TZ", "Europe/Berlin"}})) return;
//         ...
//     }
inline bool ranInItsOwnProcess(const std::vector<VariableChange>& changes) {
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    const std::string call = name + "#" + std::to_string(OwnProcessCalls::next());
    if (const char* running = std::getenv(ownProcessMarker)) return running != call;
    std::vector<VariableChange> all = changes;
    all.emplace_back(ownProcessMarker, call);
    // The test runs there whatever share of the tests this process runs.
    all.emplace_back("GTEST_TOTAL_SHARDS", std::nullopt);
    all.emplace_back("GTEST_SHARD_INDEX", std::nullopt);
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
    // Once, whatever repetition of its tests this process runs.
    const ChildRun child = runChild(executable,
                                    {executable, "--gtest_filter=" + name, "--gtest_repeat=1", "--gtest_color=no"},
                                    environmentWith(all));
    if (child.exitedWith(0) && child.output.find("[  SKIPPED ] 1 test") != std::string::npos) {
        GTEST_MESSAGE_("skipped in its own process", ::testing::TestPartResult::kSkip) << "\n" << child.output;
        return true;
    }
    EXPECT_TRUE(child.exitedWith(0) && child.output.find("[  PASSED  ] 1 test.") != std::string::npos)
        << "in its own process (status " << child.status << "):\n"
        << child.output;
    return true;
}

}  // namespace nimbrel::testing_support
