#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>

#include "app/shelf/ClipboardHistoryHub.h"
#include "core/time/SystemWallClock.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/shelf/X11ClipboardMonitor.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/RecordingWorkspaceClient.h"
#include "tests/support/XvfbServer.h"

namespace nimbrel {
namespace {

// The most memory this process has held, in KiB (0 when unknown).
long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// The clipboard history on the X server, fed by copies another program makes.
class ClipboardHistoryOnX11Test : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Reads that must succeed get all the time a loaded machine may need.
        startHub(std::chrono::milliseconds(testing_support::conditionDeadlineMs));
    }

    void startHub(std::chrono::milliseconds requestDeadline) {
        hub.reset();
        monitor = X11ClipboardMonitor::create(executor, requestDeadline);
        ASSERT_NE(monitor, nullptr);
        hub = std::make_unique<ClipboardHistoryHub>(12, *monitor, workspace, clock);
        hub->setEnabled(true);
    }

    void TearDown() override {
        for (auto& owner : owners) {
            owner->closeWriteChannel();
            owner->waitForFinished(testing_support::conditionDeadlineMs);
        }
    }

    // Another program copies; returns once it owns the clipboard and this program heard of it.
    void copyFromAnotherProgram(const std::string& kind, const std::string& payload) {
        const auto changes = monitor->changeCount();
        startOwner(kind, payload);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return monitor->changeCount() > changes; }));
    }

    // Starts another program that takes the clipboard; returns once it owns it.
    QProcess& startOwner(const std::string& kind, const std::string& payload) {
        auto owner = std::make_unique<QProcess>();
        // On the display Qt runs on.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        std::string failure;
        environment.insert(QStringLiteral("DISPLAY"),
                           QString::fromStdString(*testing_support::ownXvfbDisplay(failure)));
        owner->setProcessEnvironment(environment);
        owner->start(QStringLiteral(NIMBREL_CLIPBOARD_OWNER),
                     {QString::fromStdString(kind), QString::fromStdString(payload)});
        EXPECT_TRUE(owner->waitForStarted(testing_support::conditionDeadlineMs));
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return owner->canReadLine(); }))
            << owner->readAllStandardError().toStdString();
        owner->readLine();
        owners.push_back(std::move(owner));
        return *owners.back();
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const auto& entry : hub->items().value()) {
            result.push_back(entry.text);
        }
        return result;
    }

    std::shared_ptr<QtMainExecutor> executor = std::make_shared<QtMainExecutor>();
    testing_support::RecordingWorkspaceClient workspace;
    SystemWallClock clock;
    std::shared_ptr<X11ClipboardMonitor> monitor;
    std::unique_ptr<ClipboardHistoryHub> hub;
    std::vector<std::unique_ptr<QProcess>> owners;
};

TEST_F(ClipboardHistoryOnX11Test, RecordsTextAndLinksAndRefusesImagesSecretsAndFiles) {
    copyFromAnotherProgram("text", "  copied elsewhere\r\n");
    EXPECT_EQ(texts(), std::vector<std::string>{"copied elsewhere"});

    copyFromAnotherProgram("image", "");
    copyFromAnotherProgram("password", "hunter2");
    copyFromAnotherProgram("files", "/etc/hostname");
    copyFromAnotherProgram("fileurls", "/etc/hostname");
    copyFromAnotherProgram("text", "https://example.org/after");
    ASSERT_EQ(texts(), (std::vector<std::string>{"https://example.org/after", "copied elsewhere"}));
    EXPECT_EQ(hub->items().value().front().kind, ClipboardHistoryEntry::Kind::link);
    copyFromAnotherProgram("link", "https://example.org/link-only");
    ASSERT_EQ(texts().front(), "https://example.org/link-only");
    EXPECT_EQ(hub->items().value().front().kind, ClipboardHistoryEntry::Kind::link);

    // A copy back is the program's own and is not recorded again, though the clipboard changed.
    const auto older = hub->items().value().back();
    const auto changes = monitor->changeCount();
    ASSERT_TRUE(hub->copy(older));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return monitor->changeCount() > changes; }));
    EXPECT_EQ(texts(), (std::vector<std::string>{"copied elsewhere", "https://example.org/link-only",
                                                 "https://example.org/after"}));
}

TEST_F(ClipboardHistoryOnX11Test, ReadsAnOwnerThatAnswersLateWhileTheMainThreadRuns) {
    // A deadline no loaded machine reaches: the answer comes when the test asks for it.
    startHub(std::chrono::minutes(10));
    QProcess& owner = startOwner("held", "answered late");
    // The owner holds the history's request, and this thread goes on turning its event loop meanwhile.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return owner.canReadLine(); }));
    EXPECT_EQ(owner.readLine().trimmed().toStdString(), "asked");
    EXPECT_TRUE(texts().empty());
    owner.write("answer\n");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !texts().empty(); }));
    EXPECT_EQ(texts(), std::vector<std::string>{"answered late"});
}

TEST_F(ClipboardHistoryOnX11Test, GivesUpOnAnOwnerThatNeverAnswers) {
    startHub(X11ClipboardMonitor::defaultRequestDeadline);
    copyFromAnotherProgram("held", "never read");
    EXPECT_TRUE(texts().empty());
    copyFromAnotherProgram("text", "read after");
    EXPECT_EQ(texts(), std::vector<std::string>{"read after"});
}

TEST_F(ClipboardHistoryOnX11Test, ReadsNoMoreOfAHugeCopyThanItsCap) {
    const long peakBefore = peakResidentKiB();
    copyFromAnotherProgram("huge", "65536");
    EXPECT_TRUE(texts().empty());
    // Reading the copy whole would hold its 64 MiB several times over.
    EXPECT_LT(peakResidentKiB() - peakBefore, 16 * 1024);
    copyFromAnotherProgram("text", "small after");
    EXPECT_EQ(texts(), std::vector<std::string>{"small after"});
}

// A copy announced larger than the cap is refused without asking its owner for a single chunk; and the
// next owner's chunks, slow to come, are the only ones its read takes.
TEST_F(ClipboardHistoryOnX11Test, RefusesAnOversizedChunkedCopyWithoutStartingItsTransfer) {
    copyFromAnotherProgram("incr", "2097152:0:stale");
    QProcess& refused = *owners.back();
    EXPECT_TRUE(texts().empty());

    copyFromAnotherProgram("incr", "5:300:fresh");
    EXPECT_EQ(texts(), std::vector<std::string>{"fresh"});
    EXPECT_FALSE(refused.readAllStandardOutput().contains("chunk")) << "the refused owner was asked for a chunk";
}

// The reader connects to the display Qt runs on, whatever DISPLAY names when the history starts: in a process of
// its own on this process's X server, whose DISPLAY names another.
TEST_F(ClipboardHistoryOnX11Test, ReadsTheDisplayQtRunsOn) {
    std::string failure;
    if (testing_support::ranInItsOwnProcess(
            {{"DISPLAY", ":9999"},
             {testing_support::handedDisplayVariable, *testing_support::ownXvfbDisplay(failure)}})) {
        return;
    }
    copyFromAnotherProgram("text", "copied on Qt's display");
    EXPECT_EQ(texts(), std::vector<std::string>{"copied on Qt's display"});
}

TEST_F(ClipboardHistoryOnX11Test, ReadsACopyWithinItsCapThatComesInChunks) {
    // More than one X request carries: the owner hands it over in INCR chunks.
    copyFromAnotherProgram("huge", "600");
    EXPECT_EQ(monitor->plainText(), std::string(std::size_t{600} * 1024, 'a'));
}

}  // namespace
}  // namespace nimbrel
