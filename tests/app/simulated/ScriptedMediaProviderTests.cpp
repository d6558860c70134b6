// The scripted players over a runner that records the scripts and answers the command-performed token.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/simulated/ScriptedMediaProvider.h"
#include "core/concurrency/ManualExecutor.h"
#include "tests/support/CaseName.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// Stands in for the real runner. Scripts are logged when a run is requested, not when it executes,
// so even a run that nobody awaits would show up in the list.
class RecordingRunner final : public ScriptExecuting {
public:
    explicit RecordingRunner(Executor& executor) : executor_(executor) {}
    std::vector<std::string> scripts;

    ScriptRun<std::optional<std::string>> runString(std::string script, std::optional<std::string>) override {
        scripts.push_back(script);
        // One executor serves for both the work and the reply, so a test needs to drain just that
        // one.
        return {executor_, executor_, [](const std::stop_token&) -> ScriptTextResult {
                    return std::optional<std::string>("nimbrel.player.command-performed");
                }};
    }
    ScriptRun<std::string> runData(std::string script, std::optional<std::string>) override {
        scripts.push_back(script);
        return {executor_, executor_, [](const std::stop_token&) -> ScriptResult<std::string> { return ""; }};
    }
    ScriptRun<std::monostate> runIgnoringResult(std::string script, std::optional<std::string>) override {
        scripts.push_back(script);
        return {executor_, executor_,
                [](const std::stop_token&) -> ScriptResult<std::monostate> { return std::monostate{}; }};
    }

private:
    Executor& executor_;
};

// The call is kept in a local variable so that it lives in the coroutine frame across the
// suspension. The provider and the target are borrowed, and both must outlive the task.
Task performInto(ScriptedMediaProvider& provider, MediaAction action, std::optional<MediaActionResult>* into) {
    auto call = provider.perform(action);
    *into = co_await call;
}

// One action on one player, with the result expected and the script that may be sent for it.
struct ActionCase {
    std::string name;
    MediaProviderID player;
    bool running;
    MediaAction action;
    MediaActionResult expected;
    // The text the command must contain; none when no script may run.
    std::optional<std::string> sends;
};

class ScriptedMediaProviderTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ScriptedMediaProviderTest, RunsOnlyTheScriptsItMay) {
    const ActionCase& c = GetParam();
    ManualExecutor main;
    auto runner = std::make_shared<RecordingRunner>(main);
    testing_support::RecordingWorkspaceClient workspace;
    // Both players are installed in each case, so a not-running result comes from the running list
    // and not from a missing application.
    workspace.installed = {"org.gnome.Music", "com.spotify.Client"};
    if (c.running) {
        workspace.running = {"org.gnome.Music", "com.spotify.Client"};
    }
    ScriptedMediaProvider provider(c.player, runner, workspace);
    std::optional<MediaActionResult> result;
    spawn(performInto(provider, c.action, &result)).detach();
    main.runUntilIdle();
    EXPECT_EQ(result, c.expected);
    if (c.sends) {
        // Stops the test unless exactly one script was sent, which also keeps front() from being
        // called on an empty list.
        ASSERT_EQ(runner->scripts.size(), 1U);
        EXPECT_NE(runner->scripts.front().find(*c.sends), std::string::npos);
    } else {
        EXPECT_TRUE(runner->scripts.empty());
    }
}

// Opening the application succeeds without a script, since that isn't a scripted command. The two
// favourite cases fix the order of checks: Spotify can't do it and fails while running, but when
// it isn't running that is reported first. The seek to 83.5 is sent as 84, while an infinite one
// has no position text and fails before anything is sent.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptedMediaProviderTest,
    ::testing::Values(ActionCase{"OpenAppOnARunningPlayer", MediaProviderID::spotify, true, MediaAction::openApp(),
                                 MediaActionResult::success, std::nullopt},
                      ActionCase{"StreamingFavouriteWhileRunning", MediaProviderID::spotify, true,
                                 MediaAction::setFavorite(true), MediaActionResult::failed, std::nullopt},
                      ActionCase{"StreamingFavouriteWhileNotRunning", MediaProviderID::spotify, false,
                                 MediaAction::setFavorite(true), MediaActionResult::notRunning, std::nullopt},
                      ActionCase{"SeekRoundsHalvesUp", MediaProviderID::otherPlayers, true, MediaAction::seek(83.5),
                                 MediaActionResult::success, "set player position to 84"},
                      ActionCase{"InfiniteSeek", MediaProviderID::otherPlayers, true,
                                 MediaAction::seek(std::numeric_limits<double>::infinity()), MediaActionResult::failed,
                                 std::nullopt}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace nimbrel
