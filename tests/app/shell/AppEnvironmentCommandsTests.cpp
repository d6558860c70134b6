// The diagnostics report and its copy, the first-run decision, and the headless report of the island.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/expanded/ModulePresentation.h"
#include "app/shell/BrandConfig.h"
#include "app/shell/HeadlessReporter.h"
#include "platform/clipboard/QtClipboardWriter.h"
#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;
using testing_support::PrintTo;

// Splits at '\n' alone, so a '\r' stays in its line, and a closing newline adds no empty last
// entry. An empty text gives an empty vector, on which the callers' front() and back() would be
// undefined.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// Compares whole lines, indentation included, and wants exactly one match: a line that the report
// repeats fails just as a missing one does.
bool hasLine(const std::string& text, const std::string& line) {
    return std::ranges::count(lines(text), line) == 1;
}

TEST(DiagnosticsCopyTest, CopiesTheReportWithTheRouterCountersAndTheSettingsRecovery) {
    // The lone brace is broken JSON, so loading the settings has to fall back to recovery, which
    // the report then states.
    AppEnvironmentHarness harness({.settingsFile = "{"});
    harness.startAndSettle();
    // One test event, run to its presentation before the copy, accounts for the submitted=1 and
    // presented=1 expected below.
    harness.environment->submitTestEvent();
    harness.run();

    harness.environment->copyDiagnosticsReport();
    // The copy is finished by work on the executor, so directly after the call there is no success
    // to read yet; the run() below completes it.
    EXPECT_FALSE(harness.environment->diagnosticsCopySucceeded().value());
    harness.run();

    EXPECT_EQ(harness.environment->diagnosticsCopySucceeded().value(), true);
    ASSERT_EQ(harness.clipboard->copies.size(), 1u);
    // A reference into the recorder's vector, good only while no further copy is added to it. The
    // ASSERT above keeps front() from being called on an empty vector.
    const std::string& report = harness.clipboard->copies.front();
    EXPECT_EQ(lines(report).front(), "Nimbrel " + BrandConfig::version() + " (" + BrandConfig::build() + ")");
    EXPECT_TRUE(hasLine(report, "settings recovery used: true")) << report;
    EXPECT_TRUE(hasLine(report, "router: submitted=1 presented=1 coalesced=0 enqueued=0")) << report;
    // Follows from the harness's default program location, whose isInstalled is false.
    EXPECT_TRUE(hasLine(report, "application ID: dev-run (not installed)")) << report;
    EXPECT_TRUE(hasLine(report, "installation: not installed (a bare executable)")) << report;
    // The offscreen platform's one screen carries the island, without a housing.
    EXPECT_TRUE(hasLine(report, "displays: 1, notch detected: false")) << report;
    // The two leading spaces belong to the line, as components are listed indented and hasLine()
    // trims nothing.
    EXPECT_TRUE(hasLine(report, "  timer: active")) << report;
    EXPECT_TRUE(hasLine(report, "notifications permission: authorized")) << report;
    // Every client the components obtained, handed in by the harness or chosen for a simulated run.
    EXPECT_EQ(lines(report).back(),
              "backends: Wi-Fi power=simulated, announcements=Qt accessibility, appearance=fake, "
              "audio output=recording, audio outputs=simulated, "
              "audio route=none, autostart=simulated, bluetooth=simulated, calendar store=simulated, camera "
              "housings=simulated, "
              "clipboard=recording, clipboard history=Qt, clock changes=simulated, file manager=FileManager1, "
              "focus status=simulated, focus store=simulated, hot key=simulated, "
              "media players=simulated, network=simulated, notifications=simulated, panels=Qt offscreen, "
              "pointer=simulated, power=fake, release service=simulated, scroll devices=none, "
              "session signals=simulated, sounds=recording, thumbnails=freedesktop, to-do application=simulated, "
              "update framework=simulated, "
              "wake=fake, workspace=recording, workspace events=fake")
        << report;
    EXPECT_TRUE(hasLine(report, "  volume: active")) << report;
}

TEST(DiagnosticsCopyTest, ARefusedCopyIsReportedAndACopyDuringShutdownNeverHappens) {
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    harness.clipboard->refuses = true;
    harness.environment->copyDiagnosticsReport();
    harness.run();
    // Compared with false through EXPECT_EQ because a refused copy has to give a definite answer;
    // the EXPECT_FALSE checks stand for a copy without a result.
    EXPECT_EQ(harness.environment->diagnosticsCopySucceeded().value(), false);

    // The clipboard accepts text again, so the empty list of copies at the end can only come from
    // the shutdown and not from another refusal.
    harness.clipboard->refuses = false;
    harness.environment->copyDiagnosticsReport();
    // Shuts down before the executor has run, while the requested copy is still pending; the run()
    // after it gives that copy its chance to happen wrongly.
    harness.environment->shutdown();
    harness.run();
    EXPECT_FALSE(harness.environment->diagnosticsCopySucceeded().value());
    EXPECT_TRUE(harness.clipboard->copies.empty());
}

TEST(DiagnosticsCopyTest, TheCopiedReportReadsThePermissionsAgainFirst) {
    AppEnvironmentHarness harness;
    harness.startAndSettle();
    // The notification server has gone since the permission centre last asked.
    harness.simulatedSystem.update([](SimulatedSystemState& state) { state.notifications.serverAnswers = false; });

    // Nothing runs between the server's change and this request. A report built from the answer
    // kept since the start would still say "authorized", as it does in the first test.
    harness.environment->copyDiagnosticsReport();
    harness.run();
    ASSERT_EQ(harness.clipboard->copies.size(), 1u);
    EXPECT_TRUE(hasLine(harness.clipboard->copies.front(), "notifications permission: unsupported"))
        << harness.clipboard->copies.front();
}

TEST(QtClipboardWriterTest, PutsTheTextAndTheProgramsOriginTypeOnTheClipboard) {
    // The clipboard belongs to the Qt application object, which must exist before the writer is
    // used; no harness is built here that would create it.
    testing_support::qtApplication();
    ASSERT_TRUE(QtClipboardWriter().copyPlainText("report text"));

    // The clipboard keeps ownership of this object, so the test must not delete it.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("report text"));
    // Checks only that the format is offered beside the text, not what data it carries. The size
    // is passed along so that the conversion does not depend on a terminating null.
    EXPECT_TRUE(data->hasFormat(QString::fromUtf8(ClipboardWriter::originMimeType.data(),
                                                  static_cast<qsizetype>(ClipboardWriter::originMimeType.size()))));
}

// One row of the first-run table: the three conditions that decide, then the expected answer in
// `due`. Names have to differ from row to row, since GoogleTest rejects duplicate test names.
struct FirstRunCase {
    std::string name;
    ProgramLocation programLocation;
    bool safeMode;
    bool welcomeShown;
    bool due;
};

class FirstRunTest : public testing::TestWithParam<FirstRunCase> {};

// A person runs the program installed or through the build's run script; any other run of the build
// tree's program is a developer's.
TEST_P(FirstRunTest, TheWelcomeIsDueOnlyOnAPersonsRunOutsideSafeModeThatHasNotShownIt) {
    const FirstRunCase& test = GetParam();
    AppEnvironmentHarness harness({.safeMode = test.safeMode, .programLocation = test.programLocation});
    // Edited before the start, so the program already starts with the welcome's record in its
    // settings.
    harness.edit([&](SettingsSchema& s) { s.onboarding.welcomeShown = test.welcomeShown; });
    harness.startAndSettle();

    EXPECT_EQ(harness.environment->firstRunSetupIsDue(), test.due);
}

// The two flags before the last one are safeMode and welcomeShown. Each row that is not due
// differs from "installed" in one respect: the location, safe mode or the record. The run script's
// row repeats the bare executable with the location's fourth field set to true, which alone turns
// the answer to due.
INSTANTIATE_TEST_SUITE_P(
    Runs, FirstRunTest,
    testing::Values(
        FirstRunCase{"installed", {"/usr/local", true, "/usr/local/bin/nimbrel"}, false, false, true},
        FirstRunCase{
            "bareExecutable", {"/work/build/app/nimbrel", false, "/work/build/app/nimbrel"}, false, false, false},
        FirstRunCase{"bareExecutableStartedByTheRunScript",
                     {"/work/build/app/nimbrel", false, "/work/build/app/nimbrel", true},
                     false,
                     false,
                     true},
        FirstRunCase{"safeMode", {"/usr/local", true, "/usr/local/bin/nimbrel"}, true, false, false},
        FirstRunCase{"alreadyShown", {"/usr/local", true, "/usr/local/bin/nimbrel"}, false, true, false}),
    testing_support::CaseName());

TEST(WelcomeRecordTest, StoresTheWelcomeWithTheRunningVersion) {
    // An installed location, because a bare executable's run is never due and the last check would
    // then pass without any record being made.
    AppEnvironmentHarness harness({.programLocation = {"/usr/local", true, "/usr/local/bin/nimbrel"}});
    harness.startAndSettle();

    // No run() follows: the record has to be in the settings document as soon as the call returns.
    harness.environment->recordWelcomeShown();

    const OnboardingState& onboarding = harness.environment->settings().document().onboarding;
    EXPECT_TRUE(onboarding.welcomeShown);
    EXPECT_EQ(onboarding.installedSetupVersion, BrandConfig::version());
    EXPECT_FALSE(harness.environment->firstRunSetupIsDue());
}

// An installation puts the launcher and the program's resources where the build was configured to, under
// any prefix; only a launcher with the resources where that layout puts them counts as installed, at the
// prefix the layout leads to.
TEST(ProgramLocationTest, AnInstalledLayoutIsInstalledAtItsPrefix) {
    const testing_support::ScratchFolder folder;
    const std::filesystem::path prefix = folder / "prefix";
    // A layout together with the places where it should find things: `launcher` is the path handed
    // to ofExecutable(), `resources` the folder whose presence makes it installed.
    struct LayoutCase {
        const char* name;
        ProgramLocation::Layout layout;
        std::filesystem::path launcher;
        std::filesystem::path resources;
    };
    // Layout paths are relative to the launcher's folder. For prefix/libexec/nimbrel/nimbrel that
    // folder is prefix/libexec/nimbrel, so "../.." leads to prefix and "../../share/nimbrel" to
    // prefix/share/nimbrel. In the last row the folder is prefix/games, so "resources" means
    // prefix/games/resources. The first row holds only while the build is configured with bin and
    // share/nimbrel.
    const LayoutCase cases[] = {
        {"configured", ProgramLocation::Layout::configured(), prefix / "bin" / "nimbrel", prefix / "share" / "nimbrel"},
        {"inALibexecFolder",
         {.prefix = "../..", .resources = "../../share/nimbrel"},
         prefix / "libexec" / "nimbrel" / "nimbrel",
         prefix / "share" / "nimbrel"},
        {"withItsResourcesBesideIt",
         {.prefix = "..", .resources = "resources"},
         prefix / "games" / "nimbrel",
         prefix / "games" / "resources"},
    };
    for (const LayoutCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Clears what the row before left. The first two rows share prefix/share/nimbrel, so
        // without this the second launcher would count as installed before its resources are made.
        std::filesystem::remove_all(prefix);
        // Makes the launcher's folder but not the launcher itself, so the answer must come from
        // the path and the resources folder.
        std::filesystem::create_directories(row.launcher.parent_path());
        const ProgramLocation bare = ProgramLocation::ofExecutable(row.launcher, row.layout);
        EXPECT_FALSE(bare.isInstalled);
        EXPECT_EQ(bare.path, row.launcher);

        // The only change between the two lookups, so it alone has to turn the answer to
        // installed.
        std::filesystem::create_directories(row.resources);
        const ProgramLocation installed = ProgramLocation::ofExecutable(row.launcher, row.layout);
        EXPECT_TRUE(installed.isInstalled);
        // Paths compare element by element, so the result must have its ".." steps resolved:
        // prefix/bin/.. would not equal prefix.
        EXPECT_EQ(installed.path, prefix);
        EXPECT_EQ(installed.executable, row.launcher);
    }
}

// One line per change of mode but a peek, and one per event shown, read as a person reads it.
TEST(HeadlessReporterTest, WritesTheModesAndWhatEachPeekReads) {
    AppEnvironmentHarness harness;
    std::ostringstream out;
    // Created before the start so that the first "mode compact" is written too, and after `out`,
    // which therefore outlives it.
    const HeadlessReporter reporter(harness.store(), out, [](const HUDEvent& event) {
        return ModulePresentation::accessibilityLabel(event).toStdString();
    });
    harness.startAndSettle();

    harness.environment->submitTestEvent();
    harness.run();
    ASSERT_TRUE(harness.activeEvent());
    // One second into the first peek, so the second event arrives while the island is still
    // peeking and adds a peek line with no mode line between.
    harness.advance(Duration::seconds(1));
    harness.environment->submitTestEvent();
    harness.run();
    harness.advance(Duration::seconds(10));

    const std::string peek = "peek  appMessage  Test event, The pipeline works end to end.";
    // In order: compact at the start, the two events, and compact again once the ten seconds have
    // ended the peek.
    EXPECT_EQ(lines(out.str()), (std::vector<std::string>{"mode compact", peek, peek, "mode compact"}));
}

// A text of several lines, as a calendar's title may be, stays on its peek's line.
TEST(HeadlessReporterTest, KeepsEachPeekOnOneLine) {
    AppEnvironmentHarness harness;
    std::ostringstream out;
    const HeadlessReporter reporter(harness.store(), out, [](const HUDEvent&) { return "Two\nlines\r\nhere"; });
    harness.startAndSettle();
    harness.environment->submitTestEvent();
    harness.run();

    // Each line break character becomes one space, so "\n" leaves one and "\r\n" leaves two. There
    // is no closing "mode compact" because the clock has not moved and the peek still shows.
    EXPECT_EQ(lines(out.str()), (std::vector<std::string>{"mode compact", "peek  appMessage  Two lines  here"}));
}

}  // namespace
}  // namespace nimbrel
