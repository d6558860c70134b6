/*
 * Drives the Updates page by pressing its rows and reads the result back from the sections and
 * rows it shows. The page draws on the checker's state, the installer's state and the last attempt
 * to open a link, and the tests change one of them at a time to see which rows come, go or change.
 * Changes are visible at once, without running an event loop. Rows are handed out as copies, so
 * each test looks them up again after every step.
 */
#include <gtest/gtest.h>

#include "app/updates/AppUpdateInstaller.h"
#include "app/updates/UpdateChecker.h"
#include "app/updates/UpdatesSettingsView.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualWallClock.h"
#include "platform/files/StateStore.h"
#include "platform/simulated/SimulatedUpdateFramework.h"
#include "platform/updates/UpdateServiceAddresses.h"
#include "tests/app/updates/HandAnsweredReleaseService.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using RowKind = UpdatesPageRow::Kind;

// The page over a checker answered by hand and an installer over the simulated framework, or, for a build
// that installs nothing in place, an installer without one (the person's check then asks the release page).
class UpdatesSettingsViewTests : public ::testing::Test {
protected:
    explicit UpdatesSettingsViewTests(bool inPlace = true) : installsInPlace(inPlace) {}

    // Starts a check past the page and answers it, so the count of checks asked for through the
    // page stays as it was.
    void answer(const std::string& body) {
        checker.check([](UpdateCheckOutcome) {});
        service.answer(body);
    }

    std::vector<QString> headers() const {
        std::vector<QString> found;
        for (const UpdatesPageSection& section : view.sections())
            found.push_back(section.header);
        return found;
    }

    // Searches the sections from top to bottom, so of several rows of one kind, such as captions,
    // the topmost is returned.
    std::optional<UpdatesPageRow> find(RowKind kind) const {
        for (const UpdatesPageSection& section : view.sections()) {
            for (const UpdatesPageRow& shown : section.rows) {
                if (shown.kind == kind) return shown;
            }
        }
        return std::nullopt;
    }

    // The first row of `kind`; a failure (and an empty row) when none is shown.
    UpdatesPageRow row(RowKind kind) const {
        const auto found = find(kind);
        if (!found) ADD_FAILURE() << "no row of that kind";
        // The empty row lets the test go on after the recorded failure instead of reading an empty
        // optional.
        return found.value_or(UpdatesPageRow{});
    }

    // Compares the whole main text of a row; its value is not searched and needs a check of its
    // own.
    bool shows(const QString& text) const {
        for (const UpdatesPageSection& section : view.sections()) {
            for (const UpdatesPageRow& shown : section.rows) {
                if (shown.text == text) return true;
            }
        }
        return false;
    }

    // Must stay ahead of the installer, whose initialiser reads it to choose the driver factory.
    const bool installsInPlace;
    // The application comes before any widget.
    bool applicationMade = (testing_support::qtApplication(), true);
    testing_support::ScratchFolder folder;
    StateStore stateStore{folder / "defaults.conf", testing_support::localFileWriter()};
    ManualWallClock clock;
    HandAnsweredReleaseService service;
    UpdateChecker checker{service, {"2.4", "dev"}, clock, stateStore};
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    SimulatedUpdateFramework framework{main, {}};
    // Read through the callback each time the installer asks, so a test can change it after
    // construction.
    bool desktopUsable = true;
    // It gets no configuration in either kind of build. An empty factory is what marks a build
    // that installs nothing in place.
    AppUpdateInstaller installer{
        std::nullopt, [this] { return desktopUsable; },
        installsInPlace ? AppUpdateInstaller::DriverFactory(
                              [this](const AppUpdateConfiguration& accepted) { return framework.makeDriver(accepted); })
                        : AppUpdateInstaller::DriverFactory()};
    int checks = 0;
    // Answers for the next links, used up from the front; once the list is empty, links are
    // accepted.
    std::vector<bool> linkAnswers;
    std::vector<QUrl> opened;
    // Comes last because it refers to the checker and installer, and so is also destroyed before
    // them.
    UpdatesSettingsView view{{.checker = checker,
                              .installer = installer,
                              .installedVersion = "2.4",
                              .installedBuild = "dev",
                              .system = OperatingSystemVersion{14, 0, 0},
                              .check =
                                  [this] {
                                      ++checks;
                                      // The same button leads to the installer or to the release
                                      // page, depending on the build.
                                      if (installsInPlace) {
                                          installer.checkForUpdates();
                                      } else {
                                          checker.check([](UpdateCheckOutcome) {});
                                      }
                                  },
                              .openLink =
                                  [this](const QUrl& url) {
                                      opened.push_back(url);
                                      const bool accepted = linkAnswers.empty() || linkAnswers.front();
                                      // The answer is read before it is erased, so {false, true}
                                      // refuses the first link and accepts the second.
                                      if (!linkAnswers.empty()) linkAnswers.erase(linkAnswers.begin());
                                      return accepted;
                                  }}};
};

TEST_F(UpdatesSettingsViewTests, AFreshPageShowsTheCardAndTheInstalledVersionOnly) {
    EXPECT_EQ(headers(), (std::vector<QString>{"", "Installed version"}));
    EXPECT_EQ(row(RowKind::status).text, "Install updates inside Nimbrel");
    EXPECT_FALSE(row(RowKind::status).busy);
    EXPECT_EQ(row(RowKind::check).text, "Check for Updates…");
    // The website is not offered on a fresh page of this build; it appears only after something
    // has failed.
    EXPECT_FALSE(find(RowKind::openWebsite));
    EXPECT_TRUE(shows("The release page has not been checked yet."));
    EXPECT_TRUE(shows("Build"));
}

// In a process whose zone is Berlin's from its start.
TEST_F(UpdatesSettingsViewTests, AnUnconfiguredInstallerOffersTheWebsiteUntilAReleaseIsShown) {
    // The zone has to be set before the process starts, so the test runs in a process of its own,
    // and a true answer leaves nothing to do here.
    if (testing_support::ranInItsOwnProcess({{"TZ", "Europe/Berlin"}})) return;
    // The press reaches the installer, which has no configuration and therefore fails at once.
    view.press(RowKind::check);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(row(RowKind::status).text, "Couldn't update Nimbrel");
    EXPECT_EQ(row(RowKind::status).value, "In-app updates are not configured in this copy of Nimbrel.");
    // Refuses just the next link, so the page has to report that it could not be opened.
    linkAnswers = {false};
    view.press(RowKind::openWebsite);
    EXPECT_EQ(opened, (std::vector<QUrl>{UpdateService::productPage()}));
    EXPECT_TRUE(shows("The link could not be opened. Try again or open the Nimbrel website."));

    answer(R"({"version":"2.5","releaseNotes":"Fixes","url":"https://downloads.nimbrel.app/2.5"})");
    // The release adds two sections between the card and the installed version; the notes have
    // theirs because the manifest carries some.
    EXPECT_EQ(headers(), (std::vector<QString>{"", "Available update", "Release notes", "Installed version"}));
    EXPECT_FALSE(shows("The link could not be opened. Try again or open the Nimbrel website."));
    // Now that a release with its own download is shown, the website is no longer needed as a way
    // out.
    EXPECT_FALSE(find(RowKind::openWebsite));
    EXPECT_TRUE(row(RowKind::caption).text.startsWith("Release page checked: "));
    EXPECT_EQ(row(RowKind::install).text, "Install 2.5…");
    {
        // The check's time in the program's zone, without seconds: 13:45:07 UTC is 15:45 in Berlin in June.
        clock.set(WallInstant::fromEpoch(Duration::seconds(1'907'243'107)));
        // The manifest is the same as before; it is answered again so that the new clock time
        // becomes the time of the last check.
        answer(R"({"version":"2.5","releaseNotes":"Fixes","url":"https://downloads.nimbrel.app/2.5"})");
        const QString caption = row(RowKind::caption).text;
        EXPECT_TRUE(caption.contains("15:45")) << caption.toStdString();
        EXPECT_FALSE(caption.contains(":07")) << caption.toStdString();
    }
    EXPECT_TRUE(row(RowKind::install).enabled);

    // A refused download offers the website as a second way; its success reads as the download's.
    linkAnswers = {false, true};
    view.press(RowKind::downloadManually);
    EXPECT_EQ(opened.back(), QUrl("https://downloads.nimbrel.app/2.5"));
    // An assertion, because the next step presses this very row.
    ASSERT_TRUE(find(RowKind::openWebsite));
    view.press(RowKind::openWebsite);
    EXPECT_TRUE(shows("Download link opened in your browser."));
    EXPECT_FALSE(find(RowKind::openWebsite));

    // Installer progress clears the message.
    desktopUsable = false;
    // The installer is still without a configuration, yet the page now names the missing desktop:
    // that is asked about before the configuration.
    view.press(RowKind::install);
    EXPECT_EQ(row(RowKind::status).text, "Update window unavailable");
    EXPECT_FALSE(shows("Download link opened in your browser."));
}

TEST_F(UpdatesSettingsViewTests, KeepsAPreviouslyFoundReleaseAfterAFailedCheck) {
    // The system is 14.0.0, so a minimum of 15 keeps the release visible but blocks both ways of
    // getting it.
    answer(R"({"version":"2.5","minimumSystemVersion":"15"})");
    EXPECT_TRUE(shows("Update your system before installing this release."));
    EXPECT_FALSE(row(RowKind::install).enabled);
    EXPECT_FALSE(row(RowKind::downloadManually).enabled);
    EXPECT_EQ(headers().size(), 3u);  // no notes

    // A lone brace is not valid JSON, so the check fails; the release stays under a header that no
    // longer calls it available.
    answer("{");
    EXPECT_EQ(headers()[1], "Previously discovered release");
    EXPECT_TRUE(
        shows("The latest check could not verify this release. You can retry or open its last verified "
              "download link."));

    // Unlike a failure, a valid answer without a newer release removes the old one from the page.
    answer(R"({"version":"2.4"})");
    EXPECT_EQ(headers(), (std::vector<QString>{"", "Installed version"}));
}

// The same page over an installer with an empty driver factory, so its check goes to the release
// page.
class PackageManagedUpdatesPageTests : public UpdatesSettingsViewTests {
protected:
    PackageManagedUpdatesPageTests() : UpdatesSettingsViewTests(false) {}

    std::optional<UpdatesPageRow> lastCheck() const {
        // Looks only at the first section, the card, so that a caption further down is not taken
        // for the last check's.
        for (const UpdatesPageRow& shown : view.sections().front().rows) {
            if (shown.kind == RowKind::caption) return shown;
        }
        return std::nullopt;
    }
};

// This build installs nothing in place: the page promises no installation inside the program, its check
// asks the release page, and a check that failed, or none yet, reads as such.
TEST_F(PackageManagedUpdatesPageTests, TellsOfTheReleasePageAndThePackageManager) {
    EXPECT_EQ(row(RowKind::status).text, "Updates come through your package manager");
    EXPECT_TRUE(row(RowKind::status).value.contains("no in-place installer"));
    // Here the website is offered from the start, without a failure first, since there is no
    // installer to turn to.
    EXPECT_TRUE(find(RowKind::openWebsite));
    EXPECT_EQ(lastCheck()->text, "The release page has not been checked yet.");

    clock.set(WallInstant::fromEpoch(Duration::seconds(1'718'000'000)));
    // Pressed through the page and not yet answered, so the rows below show the check under way.
    view.press(RowKind::check);
    EXPECT_EQ(row(RowKind::status).text, "Checking the release page…");
    EXPECT_TRUE(row(RowKind::status).busy);
    EXPECT_FALSE(row(RowKind::check).enabled);
    // Answers the pending request directly; the helper would ask for another check first and takes
    // only a manifest's text.
    service.answer(UpdateCheckFailure::unreachable);
    EXPECT_EQ(row(RowKind::status).text, "Couldn't check for updates");
    EXPECT_EQ(row(RowKind::status).value, "The release page could not be reached. Check the connection and try again.");
    ASSERT_TRUE(lastCheck());
    EXPECT_TRUE(lastCheck()->text.startsWith("Release page check failed: ")) << lastCheck()->text.toStdString();
    EXPECT_TRUE(lastCheck()->warning);
    // The failure belongs to the release page's check, and the installer was never set in motion.
    EXPECT_EQ(installer.state().value(), AppUpdateInstallerState::of(AppUpdateInstallerState::Kind::idle));

    answer(R"({"version":"2.5","url":"https://downloads.nimbrel.app/2.5"})");
    EXPECT_EQ(row(RowKind::status).text, "Version 2.5 is available");
    EXPECT_EQ(row(RowKind::status).value,
              "Install it with your package manager, or download it from the release page.");
    // A found release can be downloaded here but not installed, so the install row and the text
    // about the update window are both absent.
    EXPECT_FALSE(find(RowKind::install));
    EXPECT_FALSE(
        shows("The update window checks the signed feed again before offering installation. You confirm "
              "download and relaunch there."));
    EXPECT_TRUE(row(RowKind::downloadManually).enabled);
    EXPECT_TRUE(lastCheck()->text.startsWith("Release page checked: "));
    // The successful check also takes back the warning that the failed one had put on this
    // caption.
    EXPECT_FALSE(lastCheck()->warning);

    answer(R"({"version":"2.4"})");
    EXPECT_EQ(row(RowKind::status).text, "Nimbrel is up to date");
    // Only the single press counts; the two later answers came through the helper, past the page.
    EXPECT_EQ(checks, 1);
}

}  // namespace
}  // namespace nimbrel
