/*
 * Compares the diagnostics report as text, so layout, order and wording are all under test. One
 * test fills an input with a value for every field and compares the whole report. Another sets
 * only the system version and looks for the lines that put absent data into words. The last sends
 * program locations through the classifier, then puts each expected kind into a fresh input and
 * looks for its line in the report. The exporter is handed its input as a value, so these tests
 * need no router, store or settings.
 */
#include "app/shell/DiagnosticsExporter.h"

#include <gtest/gtest.h>

#include <string>

#include "app/shell/BrandConfig.h"

namespace nimbrel {
namespace {

using DiagnosticsExporter::InstallationKind;

// Every field away from its default, so that a field printed in the wrong place or not at all shows.
DiagnosticsExporter::Input everyFieldSet() {
    DiagnosticsExporter::Input input;
    // The sources are out of order here and the report sorts them by ID: app, calendar, focus,
    // power, volume. The details show the clean-up: "\r\n" becomes two spaces, one for each
    // character, and 200 letters are cut to 160. The cut counts characters, not bytes: "é" takes
    // two bytes in UTF-8 but uses up one place, which leaves 159 of the 170 letters after it.
    input.capabilities = {
        {SourceID("volume"), CapabilityState::active, std::nullopt},
        {SourceID("app"), CapabilityState::failed, std::string("line one\r\nline two")},
        {SourceID("calendar"), CapabilityState::needsPermission, std::string(200, 'x')},
        {SourceID("power"), CapabilityState::disabled, std::nullopt},
        {SourceID("focus"), CapabilityState::unsupported, std::string("é") + std::string(170, 'y')},
    };
    input.routerDiagnostics = {.submitted = 1,
                               .presented = 2,
                               .coalesced = 3,
                               .enqueued = 4,
                               .droppedCooldown = 5,
                               .droppedOverflow = 6,
                               .droppedStale = 7,
                               .droppedSuppressed = 8,
                               .reconciledModeMismatch = 9};
    input.notificationPermission = PermissionStatus::authorized;
    input.calendarPermission = PermissionStatus::denied;
    input.launchAtLogin = AutostartState::enabled;
    input.launchAtLoginDesired = true;
    input.launchAtLoginLastOperationFailed = true;
    input.displayCount = 2;
    input.notchDetected = true;
    input.hudEnabled = false;
    input.safeMode = true;
    // The report prints only "fixed" for this policy. As the whole text is compared, the display's
    // identifier appearing anywhere in it would fail the test.
    input.displayPolicy = DisplayPolicy::fixed("DISPLAY-UUID");
    input.lockWidgetEnabled = true;
    input.lockSpaceActive = true;
    input.settingsRecoveredFromCorruption = true;
    input.installationKind = InstallationKind::installedOutsideSystemPrefixes;
    input.lockCompatibilityRequested = true;
    input.lockLatchLocked = true;
    // An explicit false, which prints as "system=false". Left unset, the same field prints as
    // "system=unknown", as the next test checks.
    input.lockSystemLocked = false;
    input.islandNotificationsPaused = true;
    // The report for this input names calendar, focus, power and volume as suppressed by policy.
    // The list is empty in the next test, whose input has neither these settings nor any source.
    input.systemIntegration = {.mode = SystemAlertIntegrationMode::complementary,
                               .headphoneConnectionAlerts = false,
                               .calendarAlerts = false,
                               .timerAlertDestination = TimerAlertDestination::island,
                               .timerSoundEnabled = false};
    input.desktopShowsVolumePopup = true;
    input.systemVersion = "linux 6.1.0 (Debian GNU/Linux 12 (bookworm))";
    input.facilityBackends = {{"notifications", "notification server"}, {"power", "UPower"}};
    return input;
}

TEST(DiagnosticsExporterTest, PrintsEveryFieldOnItsLineInItsWords) {
    // Version and build are asked of BrandConfig, so a new release does not break this text. All
    // other words are spelled out and must change together with the exporter.
    const std::string expected =
        "Nimbrel " + BrandConfig::version() + " (" + BrandConfig::build() + ")\n" +
        "linux 6.1.0 (Debian GNU/Linux 12 (bookworm))\n"
        "application ID: com.nimbrel.app\n"
        "installation: installed outside the system-wide prefixes\n"
        "\n"
        "HUD enabled: false\n"
        "island notifications paused: true; timer notifications are not muted by this pause\n"
        "system integration: complementary; policy-suppressed=calendar,focus,power,volume; native banner "
        "visibility not observed\n"
        "headphone connection alerts: false; calendar alerts: false\n"
        "timer preferred channel: island; requested system sound: false\n"
        "safe mode: true\n"
        "displays: 2, notch detected: true\n"
        "display policy: fixed\n"
        "lock widget: enabled=true, compatibility requested=true, attachment active=true\n"
        "lock state: latch=true, system=false; compositor visibility not verified\n"
        "launch at login: desired=true, effective=enabled, last operation failed=true\n"
        "notifications permission: authorized\n"
        "calendar permission: denied\n"
        "settings recovery used: true\n"
        "\n"
        "source summary: active=1, attention=2, total=5\n"
        "sources:\n"
        "  app: failed (line one  line two)\n"
        "  calendar: needsPermission (" +
        std::string(160, 'x') +
        ")\n"
        "  focus: unsupported (é" +
        std::string(159, 'y') +
        ")\n"
        "  power: disabled\n"
        "  volume: active\n"
        "\n"
        "router: submitted=1 presented=2 coalesced=3 enqueued=4\n"
        "dropped: cooldown=5 overflow=6 stale=7 suppressed=8\n"
        "reconciled mode mismatches: 9\n"
        "backends: notifications=notification server, power=UPower";
    // Equality also fixes the blank lines between the groups and the missing newline at the end.
    // In the summary, active=1 and attention=2 do not add up to total=5, because two of the
    // sources count in the total alone.
    EXPECT_EQ(DiagnosticsExporter::report(everyFieldSet()), expected);
}

TEST(DiagnosticsExporterTest, ADevelopmentRunWithoutSourcesOrSystemLockState) {
    DiagnosticsExporter::Input input;
    input.systemVersion = "linux";
    const std::string report = DiagnosticsExporter::report(input);
    // The newline at the front ties the match to the start of a line, and searching for both lines
    // at once proves that they are neighbours.
    EXPECT_NE(
        report.find("\napplication ID: dev-run (not installed)\ninstallation: not installed (a bare executable)\n"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("\nlock state: latch=false, system=unknown;"), std::string::npos) << report;
    EXPECT_NE(report.find("policy-suppressed=; native"), std::string::npos) << report;
    // Without sources the heading still stands, followed directly by the blank line before the
    // router counts.
    EXPECT_NE(report.find("\nsource summary: active=0, attention=0, total=0\nsources:\n\nrouter:"), std::string::npos)
        << report;
    // With no backends the last line is the bare label, without the space that would separate it
    // from a first entry.
    EXPECT_EQ(report.back(), ':') << "the last line, without a newline after it";
}

// Where the program lies, and how the report words it: an installation is the prefix holding "bin" and
// "share/nimbrel"; a bare executable is not installed.
struct InstallationCase {
    // The flag beside the path tells an installation prefix from a bare executable: with true the
    // path is the prefix, with false the program file itself.
    ProgramLocation location;
    InstallationKind kind;
    const char* line;
};

TEST(DiagnosticsExporterTest, ClassifiesWhereTheProgramLiesAndWordsIt) {
    // A trailing slash, as in "/usr/local/", must not change the result. The root folder is a
    // prefix too but counts as outside, although "/usr" and "/opt" lie below it, so containing a
    // system-wide prefix is not enough.
    const InstallationCase cases[] = {
        {{"/work/build/app/nimbrel", false},
         InstallationKind::developmentExecutable,
         "installation: not installed (a bare executable)"},
        {{"/usr", true}, InstallationKind::installedSystemWide, "installation: installed in a system-wide prefix"},
        {{"/usr/local/", true},
         InstallationKind::installedSystemWide,
         "installation: installed in a system-wide prefix"},
        {{"/opt/nimbrel", true},
         InstallationKind::installedSystemWide,
         "installation: installed in a system-wide prefix"},
        {{"/home/me/.local", true},
         InstallationKind::installedOutsideSystemPrefixes,
         "installation: installed outside the system-wide prefixes"},
        {{"/", true},
         InstallationKind::installedOutsideSystemPrefixes,
         "installation: installed outside the system-wide prefixes"},
    };
    for (const auto& [location, kind, line] : cases) {
        SCOPED_TRACE(location.path.string());
        EXPECT_EQ(DiagnosticsExporter::classify(location), kind);
        DiagnosticsExporter::Input input;
        // Takes the expected kind rather than the classifier's answer, so a wrong classification
        // and a wrong wording fail separately.
        input.installationKind = kind;
        EXPECT_NE(DiagnosticsExporter::report(input).find(std::string("\n") + line + "\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace nimbrel
