/*
 * Drives the script runner with a fake engine and hand-cranked executors, so each stage of a run
 * can be observed without threads. A script is wrapped in a time-out block, compiled or taken from
 * the cache by key, and executed on the runner's executor; its result is then delivered on the
 * reply executor. The engine logs compiled and executed texts separately, and the difference
 * between the two logs reveals caching. Results arrive once both executors have been drained, the
 * runner's first. The last test covers stopping, with an executor that runs work at once.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/concurrency/ManualExecutor.h"
#include "core/concurrency/Task.h"
#include "platform/simulated/ScriptRunner.h"
#include "tests/support/AwaitedRun.h"

namespace nimbrel {
namespace {

// An engine that compiles every text but those containing "syntax error", and answers what the test
// put in for the text it compiled.
class ScriptedEngine final : public ScriptEngine {
public:
    // Logs the text before looking for the error marker, so failed attempts are counted too. A
    // null result is how the engine reports a text that doesn't compile.
    std::unique_ptr<CompiledScript> compile(std::string_view text) override {
        compiledTexts.emplace_back(text);
        if (text.find("syntax error") != std::string_view::npos) {
            return nullptr;
        }
        return std::make_unique<Compiled>(*this, std::string(text));
    }

    std::vector<std::string> compiledTexts;
    std::vector<std::string> executedTexts;
    // Keyed by the complete text the engine receives, including the time-out block; an answer
    // stored under the bare script would not be found and the default "ok" would be returned.
    std::map<std::string, ScriptExecution> answers;

private:
    class Compiled final : public CompiledScript {
    public:
        // The compiled script keeps a reference to its engine, so the engine must outlive every
        // script it hands out.
        Compiled(ScriptedEngine& engine, std::string text) : engine_(engine), text_(std::move(text)) {}
        ScriptExecution execute(const std::stop_token&) override {
            engine_.executedTexts.push_back(text_);
            const auto found = engine_.answers.find(text_);
            return found == engine_.answers.end() ? ScriptExecution(ScriptReply{"ok", "ok"}) : found->second;
        }

    private:
        ScriptedEngine& engine_;
        std::string text_;
    };
};

using testing_support::awaitRun;

class ScriptRunnerTests : public ::testing::Test {
protected:
    // Takes a run through its stages and checks that no result shows up early: not before an
    // executor has run, and not on the runner's executor. An empty return value means that the run
    // was still unfinished after both were drained.
    template <typename Value>
    std::optional<ScriptResult<Value>> finish(ScriptRun<Value> run) {
        std::optional<ScriptResult<Value>> result;
        spawn(awaitRun(std::move(run), &result)).detach();
        EXPECT_FALSE(result) << "the run finished before its executors ran";
        runner_->runUntilIdle();
        EXPECT_FALSE(result) << "the run finished on the runner's executor";
        reply_.runUntilIdle();
        return result;
    }

    // Meant for runs that succeed: std::get throws when the result holds an error, and value()
    // throws when the run didn't finish.
    std::optional<std::string> text(std::string script, std::optional<std::string> key = std::nullopt) {
        auto result = finish(runner.runString(std::move(script), std::move(key)));
        return std::get<std::optional<std::string>>(result.value());
    }

    // The order of these members matters. The runner is built from the three above it and refers
    // to the reply executor, so it must be constructed last and destroyed first.
    std::shared_ptr<ScriptedEngine> engine = std::make_shared<ScriptedEngine>();
    std::shared_ptr<ManualExecutor> runner_ = std::make_shared<ManualExecutor>();
    ManualExecutor reply_;
    ScriptRunner runner{engine, runner_, reply_};
};

TEST_F(ScriptRunnerTests, compilesTheTextInsideTheTimeOutBlockAndAnswersOnTheReplyExecutor) {
    EXPECT_EQ(text("play"), "ok");
    EXPECT_EQ(engine->compiledTexts, std::vector<std::string>{"with timeout of 3 seconds\nplay\nend timeout"});
}

// The key alone decides what runs: the second call compiles nothing and executes "first" again.
// Callers must therefore give texts that differ different keys, or none.
TEST_F(ScriptRunnerTests, runsTheFirstCompiledScriptOfAKeyWhateverTheLaterText) {
    text("first", "key");
    text("second", "key");
    EXPECT_EQ(engine->compiledTexts.size(), 1U);
    EXPECT_EQ(engine->executedTexts, std::vector<std::string>(2, "with timeout of 3 seconds\nfirst\nend timeout"));
}

TEST_F(ScriptRunnerTests, compilesATextWithoutKeyEveryTime) {
    text("seek", std::nullopt);
    text("seek", std::nullopt);
    // Same text, but now with a key: it still compiles, giving three in all, because the two runs
    // without a key left nothing to reuse.
    text("seek", "key");
    EXPECT_EQ(engine->compiledTexts.size(), 3U);
}

// Caching the failure would leave one compilation after two attempts. Two are expected, so a later
// call with the same key gets a fresh try.
TEST_F(ScriptRunnerTests, doesNotKeepATextThatFailedToCompile) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto result = finish(runner.runString("syntax error", "key"));
        EXPECT_EQ(std::get<ScriptRunError>(result.value()), ScriptRunError::compilationFailed());
    }
    EXPECT_EQ(engine->compiledTexts.size(), 2U);
}

TEST_F(ScriptRunnerTests, mapsExecutionErrorsByNumber) {
    const auto timeBounded = [](std::string text) { return "with timeout of 3 seconds\n" + text + "\nend timeout"; };
    engine->answers[timeBounded("denied")] = ScriptFailure{-1743};
    engine->answers[timeBounded("timeout")] = ScriptFailure{-1712};
    engine->answers[timeBounded("unnumbered")] = ScriptFailure{std::nullopt};
    const auto error = [&](std::string script) {
        return std::get<ScriptRunError>(finish(runner.runIgnoringResult(std::move(script), std::nullopt)).value());
    };
    EXPECT_EQ(error("denied").kind(), ScriptRunError::Case::automationDenied);
    // The number survives in the error, so a time-out stays distinguishable from other failures
    // although it has no kind of its own in these tests.
    EXPECT_EQ(error("timeout"), ScriptRunError::ofExecutionError(-1712));
    EXPECT_EQ(error("unnumbered").errorNumber(), -1);
}

TEST_F(ScriptRunnerTests, readsTheReplyAsTextBytesOrNothing) {
    // This reply has data but no text, so the same script answers nothing when read as a string,
    // four bytes when read as data, and plain success when the result is ignored.
    engine->answers["with timeout of 3 seconds\nart\nend timeout"] = ScriptReply{std::nullopt, "\x89PNG"};
    engine->answers["with timeout of 3 seconds\nempty\nend timeout"] = ScriptReply{"", ""};
    EXPECT_EQ(text("art"), std::nullopt);
    // An empty text is a reply in its own right and must not be confused with a missing one.
    EXPECT_EQ(text("empty"), "");
    EXPECT_EQ(std::get<std::string>(finish(runner.runData("art", std::nullopt)).value()), "\x89PNG");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(finish(runner.runIgnoringResult("art", std::nullopt)).value()));
}

Task awaitCancelled(ScriptExecuting& runner, std::optional<ScriptTextResult>* into) {
    auto run = runner.runString("play", "key");
    *into = co_await run;
}

TEST_F(ScriptRunnerTests, answersCancelledWithoutCompilingForACancelledTask) {
    std::optional<ScriptTextResult> result;
    auto handle = spawn(awaitCancelled(runner, &result));
    // The cancellation arrives while the runner's executor has not run anything yet, so the runner
    // has to notice it before compiling. Both executors are still drained, because a cancelled run
    // must answer too.
    handle.cancel();
    runner_->runUntilIdle();
    reply_.runUntilIdle();
    ASSERT_TRUE(result);
    EXPECT_EQ(std::get<ScriptRunError>(*result), ScriptRunError::cancelled());
    EXPECT_TRUE(engine->compiledTexts.empty());
}

TEST_F(ScriptRunnerTests, runsOneScriptAtATimeInCallingOrder) {
    std::optional<ScriptTextResult> first;
    std::optional<ScriptTextResult> second;
    spawn(awaitRun(runner.runString("a", std::nullopt), &first)).detach();
    spawn(awaitRun(runner.runString("b", std::nullopt), &second)).detach();
    // Runs a single queued item. If both scripts shared one item, or the first needed several, the
    // count of one below would not hold.
    runner_->runOne();
    EXPECT_EQ(engine->executedTexts.size(), 1U);
    runner_->runUntilIdle();
    reply_.runUntilIdle();
    EXPECT_EQ(engine->executedTexts, (std::vector<std::string>{"with timeout of 3 seconds\na\nend timeout",
                                                               "with timeout of 3 seconds\nb\nend timeout"}));
    EXPECT_TRUE(first && second);
}

// A runner that never ran hands its executor nothing when it stops, so a thread of that executor is
// never started only to be told the runner is done.
TEST(ScriptRunnerStopTest, StopsWithoutTouchingTheExecutorOfARunnerThatNeverRanAndWaitsForOneThatDid) {
    // Runs the work inside post, so a stop that waits for its posted work can return on this
    // single thread; with a manual executor nobody would be left to drain it.
    struct CountingExecutor final : Executor {
        int posts = 0;
        void post(std::function<void()> work) override {
            ++posts;
            work();
        }
    };
    const auto runnerExecutor = std::make_shared<CountingExecutor>();
    ManualExecutor reply;
    ScriptRunner idle{std::make_shared<ScriptedEngine>(), runnerExecutor, reply};
    idle.stop();
    EXPECT_EQ(runnerExecutor->posts, 0);

    ScriptRunner used{std::make_shared<ScriptedEngine>(), runnerExecutor, reply};
    // The run is created but not awaited, and that already makes the runner count as used. The
    // counter was still zero after the idle runner stopped, so any post seen below belongs to this
    // one.
    [[maybe_unused]] const auto run = used.runString("return 1", std::nullopt);
    used.stop();
    EXPECT_GT(runnerExecutor->posts, 0) << "the stop waits for the executor a run was made for";
}

}  // namespace
}  // namespace nimbrel
