/*
 * Checks how scripts are wrapped in a time-out, compiled, kept by key, run in order and turned
 * into results, with a scripted engine in place of a real one. A run passes through two
 * hand-turned executors: the runner's, where the engine compiles and executes, and then the reply
 * executor, where the awaiting task gets its result. Nothing moves until a test turns them, in
 * that order, which lets it look at the state in between. The engine's lists of compiled and
 * executed texts show what reached it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/AppleScriptRunner.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/concurrency/Task.h"
#include "tests/app/services/AwaitedRun.h"

namespace nimbrel {
namespace {

// An engine that compiles every text but those containing "syntax error", and answers what the test
// put in for the text it compiled.
class ScriptedEngine final : public AppleScriptEngine {
public:
    std::unique_ptr<CompiledAppleScript> compile(std::string_view text) override {
        // Recorded before the check for an error, so that failed attempts count as compilations
        // too.
        compiledTexts.emplace_back(text);
        if (text.find("syntax error") != std::string_view::npos) {
            return nullptr;
        }
        return std::make_unique<Compiled>(*this, std::string(text));
    }

    std::vector<std::string> compiledTexts;
    std::vector<std::string> executedTexts;
    // Keyed by the full text handed to compile, time-out block included; a bare script as key
    // would never be found.
    std::map<std::string, AppleScriptExecution> answers;

private:
    // Holds a reference to the engine that made it, so the engine has to outlive every script it
    // compiled.
    class Compiled final : public CompiledAppleScript {
    public:
        Compiled(ScriptedEngine& engine, std::string text) : engine_(engine), text_(std::move(text)) {}
        AppleScriptExecution execute(const std::stop_token&) override {
            engine_.executedTexts.push_back(text_);
            const auto found = engine_.answers.find(text_);
            // A text without an entry succeeds with "ok" both as text and as bytes, so tests that
            // only count or order scripts need not set answers.
            return found == engine_.answers.end() ? AppleScriptExecution(AppleScriptReply{"ok", "ok"}) : found->second;
        }

    private:
        ScriptedEngine& engine_;
        std::string text_;
    };
};

using testing_support::awaitRun;

class AppleScriptRunnerTests : public ::testing::Test {
protected:
    // Takes one run from start to result and checks on the way that the result arrives only with
    // the reply executor's turn. The detached task writes through a pointer to the local result,
    // so both executors are run until idle before this returns.
    template <typename Value>
    std::optional<AppleScriptResult<Value>> finish(AppleScriptRun<Value> run) {
        std::optional<AppleScriptResult<Value>> result;
        spawn(awaitRun(std::move(run), &result)).detach();
        EXPECT_FALSE(result) << "the run finished before its executors ran";
        runner_->runUntilIdle();
        EXPECT_FALSE(result) << "the run finished on the runner's executor";
        reply_.runUntilIdle();
        return result;
    }

    // For runs expected to succeed: std::get throws when the result holds an error, and value()
    // throws when there is no result at all, either of which fails the test.
    std::optional<std::string> text(std::string script, std::optional<std::string> key = std::nullopt) {
        auto result = finish(runner.runString(std::move(script), std::move(key)));
        return std::get<std::optional<std::string>>(result.value());
    }

    std::shared_ptr<ScriptedEngine> engine = std::make_shared<ScriptedEngine>();
    std::shared_ptr<ManualExecutor> runner_ = std::make_shared<ManualExecutor>();
    ManualExecutor reply_;
    // Declared last because it is constructed from the three members above.
    AppleScriptRunner runner{engine, runner_, reply_};
};

TEST_F(AppleScriptRunnerTests, compilesTheTextInsideTheTimeOutBlockAndAnswersOnTheReplyExecutor) {
    EXPECT_EQ(text("play"), "ok");
    EXPECT_EQ(engine->compiledTexts, std::vector<std::string>{"with timeout of 3 seconds\nplay\nend timeout"});
}

TEST_F(AppleScriptRunnerTests, runsTheFirstCompiledScriptOfAKeyWhateverTheLaterText) {
    text("first", "key");
    text("second", "key");
    EXPECT_EQ(engine->compiledTexts.size(), 1U);
    // The second run executes the script compiled from "first": once a key has a script, the new
    // text is not looked at.
    EXPECT_EQ(engine->executedTexts, std::vector<std::string>(2, "with timeout of 3 seconds\nfirst\nend timeout"));
}

TEST_F(AppleScriptRunnerTests, compilesATextWithoutKeyEveryTime) {
    text("seek", std::nullopt);
    text("seek", std::nullopt);
    text("seek", "key");
    // The two runs without a key leave nothing behind for the keyed one to reuse, so the same text
    // is compiled 3 times.
    EXPECT_EQ(engine->compiledTexts.size(), 3U);
}

TEST_F(AppleScriptRunnerTests, doesNotKeepATextThatFailedToCompile) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto result = finish(runner.runString("syntax error", "key"));
        EXPECT_EQ(std::get<AppleScriptRunError>(result.value()), AppleScriptRunError::compilationFailed());
    }
    // Had the failure been kept under the key, the second attempt would not have reached the
    // engine and the count would be 1.
    EXPECT_EQ(engine->compiledTexts.size(), 2U);
}

TEST_F(AppleScriptRunnerTests, mapsExecutionErrorsByNumber) {
    // Builds the exact text the engine will see; with any difference the engine would answer "ok"
    // and std::get below would throw.
    const auto timeBounded = [](std::string text) { return "with timeout of 3 seconds\n" + text + "\nend timeout"; };
    engine->answers[timeBounded("denied")] = AppleScriptFailure{-1743};
    engine->answers[timeBounded("timeout")] = AppleScriptFailure{-1712};
    engine->answers[timeBounded("unnumbered")] = AppleScriptFailure{std::nullopt};
    const auto error = [&](std::string script) {
        return std::get<AppleScriptRunError>(finish(runner.runIgnoringResult(std::move(script), std::nullopt)).value());
    };
    EXPECT_EQ(error("denied").kind(), AppleScriptRunError::Case::automationDenied);
    EXPECT_EQ(error("timeout"), AppleScriptRunError::ofExecutionError(-1712));
    // A failure that carries no number is reported as -1.
    EXPECT_EQ(error("unnumbered").errorNumber(), -1);
}

TEST_F(AppleScriptRunnerTests, readsTheReplyAsTextBytesOrNothing) {
    // The reply has bytes but no text, so runString gives nullopt while runData gives the bytes.
    // An empty text, in contrast, stays an empty string and is not taken for a missing one.
    engine->answers["with timeout of 3 seconds\nart\nend timeout"] = AppleScriptReply{std::nullopt, "\x89PNG"};
    engine->answers["with timeout of 3 seconds\nempty\nend timeout"] = AppleScriptReply{"", ""};
    EXPECT_EQ(text("art"), std::nullopt);
    EXPECT_EQ(text("empty"), "");
    EXPECT_EQ(std::get<std::string>(finish(runner.runData("art", std::nullopt)).value()), "\x89PNG");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(finish(runner.runIgnoringResult("art", std::nullopt)).value()));
}

// Awaits the run inside a task whose handle the test keeps, so that it can be cancelled. The
// runner and the target of the pointer must outlive the task.
Task awaitCancelled(AppleScriptExecuting& runner, std::optional<AppleScriptTextResult>* into) {
    auto run = runner.runString("play", "key");
    *into = co_await run;
}

TEST_F(AppleScriptRunnerTests, answersCancelledWithoutCompilingForACancelledTask) {
    std::optional<AppleScriptTextResult> result;
    auto handle = spawn(awaitCancelled(runner, &result));
    // Cancelled before the runner's executor has had a turn, so the script is still waiting. The
    // task is answered all the same, with cancelled, rather than left hanging.
    handle.cancel();
    runner_->runUntilIdle();
    reply_.runUntilIdle();
    ASSERT_TRUE(result);
    EXPECT_EQ(std::get<AppleScriptRunError>(*result), AppleScriptRunError::cancelled());
    EXPECT_TRUE(engine->compiledTexts.empty());
}

TEST_F(AppleScriptRunnerTests, runsOneScriptAtATimeInCallingOrder) {
    std::optional<AppleScriptTextResult> first;
    std::optional<AppleScriptTextResult> second;
    spawn(awaitRun(runner.runString("a", std::nullopt), &first)).detach();
    spawn(awaitRun(runner.runString("b", std::nullopt), &second)).detach();
    // A single turn executes one script, which shows that the second is queued as work of its own
    // and not run along with the first.
    runner_->runOne();
    EXPECT_EQ(engine->executedTexts.size(), 1U);
    runner_->runUntilIdle();
    reply_.runUntilIdle();
    EXPECT_EQ(engine->executedTexts, (std::vector<std::string>{"with timeout of 3 seconds\na\nend timeout",
                                                               "with timeout of 3 seconds\nb\nend timeout"}));
    EXPECT_TRUE(first && second);
}

}  // namespace
}  // namespace nimbrel
