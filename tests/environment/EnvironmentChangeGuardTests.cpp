// The environment guard every test run preloads: a process of this build that changes its environment while a
// second thread of its own runs ends, saying what it changed; one that changes it while one thread runs goes on,
// and so does a process from outside the build tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"

namespace nimbrel {
namespace {

using testing_support::ChildRun;

// Runs the probe at `probe` with `call` and `threads` (tests/environment/probes), the guard preloaded.
ChildRun runProbe(const std::filesystem::path& probe, const char* call, const char* threads) {
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    return testing_support::runChild(
        probe.string(), {probe.string(), call, threads},
        testing_support::environmentWith(
            {{"LD_PRELOAD", NIMBREL_ENVIRONMENT_GUARD},
             {"ASAN_OPTIONS", std::string(sanitizerOptions ? sanitizerOptions : "") + ":verify_asan_link_order=0"}}));
}

bool endedByAbort(const ChildRun& run) {
    return WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGABRT;
}

struct ChangeCase {
    const char* name;
    const char* call;
    // What the guard names as changed.
    const char* changed;
    // What the probe reads after the change.
    const char* reads;
};
using testing_support::PrintTo;

class EnvironmentChangeGuardTest : public ::testing::TestWithParam<ChangeCase> {};

// Also when no descriptor is left to read the count of threads with.
TEST_P(EnvironmentChangeGuardTest, EndsAProcessOfTheBuildThatChangesItBesideASecondThread) {
    for (const char* threads : {"beside-a-thread", "beside-a-thread-with-no-descriptor-free"}) {
        const ChildRun run = runProbe(NIMBREL_ENVIRONMENT_PROBE, GetParam().call, threads);
        EXPECT_TRUE(endedByAbort(run)) << threads << ": " << run.status << "\n" << run.output;
        EXPECT_NE(
            run.output.find(std::string(GetParam().call) + " of " + GetParam().changed + " with 2 threads running"),
            std::string::npos)
            << threads << ": " << run.output;
    }
}

TEST_P(EnvironmentChangeGuardTest, LetsAChangeWhileOneThreadRunsPass) {
    const ChildRun run = runProbe(NIMBREL_ENVIRONMENT_PROBE, GetParam().call, "alone");
    ASSERT_TRUE(run.exitedWith(0)) << run.status << "\n" << run.output;
    EXPECT_EQ(run.output, std::string("NIMBREL_GUARD_PROBE=") + GetParam().reads + "\n");
}

INSTANTIATE_TEST_SUITE_P(Calls, EnvironmentChangeGuardTest,
                         ::testing::Values(ChangeCase{"Setenv", "setenv", "NIMBREL_GUARD_PROBE", "set"},
                                           ChangeCase{"Unsetenv", "unsetenv", "NIMBREL_GUARD_PROBE", "(unset)"},
                                           ChangeCase{"Putenv", "putenv", "NIMBREL_GUARD_PROBE", "put"},
                                           ChangeCase{"Clearenv", "clearenv", "every variable", "(unset)"}),
                         testing_support::CaseName{});

// The probe's copy outside the build tree stands for the services the tests start.
TEST(EnvironmentChangeGuardTests, LeavesAProcessFromOutsideTheBuildTreeAlone) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("nimbrel-environment-guard-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / "probe";
    std::filesystem::copy_file(NIMBREL_ENVIRONMENT_PROBE, copy);
    const ChildRun run = runProbe(copy, "setenv", "beside-a-thread");
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(run.exitedWith(0)) << run.status << "\n" << run.output;
    EXPECT_NE(run.output.find("NIMBREL_GUARD_PROBE=set"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace nimbrel
