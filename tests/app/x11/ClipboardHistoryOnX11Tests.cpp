#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QProcess>

#include "app/shelf/ClipboardHistoryHub.h"
#include "core/time/SystemWallClock.h"
#include "platform/shelf/QtClipboardMonitor.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

// The clipboard history on the X server, fed by copies another program makes.
class ClipboardHistoryOnX11Test : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) {
            return;
        }
        monitor = std::make_unique<QtClipboardMonitor>();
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
        auto owner = std::make_unique<QProcess>();
        owner->start(QStringLiteral(NIMBREL_CLIPBOARD_OWNER),
                     {QString::fromStdString(kind), QString::fromStdString(payload)});
        ASSERT_TRUE(owner->waitForStarted(testing_support::conditionDeadlineMs));
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return owner->canReadLine(); }))
            << owner->readAllStandardError().toStdString();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return monitor->changeCount() > changes; }));
        owners.push_back(std::move(owner));
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const auto& entry : hub->items().value()) {
            result.push_back(entry.text);
        }
        return result;
    }

    testing_support::RecordingWorkspaceClient workspace;
    SystemWallClock clock;
    std::unique_ptr<QtClipboardMonitor> monitor;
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

}  // namespace
}  // namespace nimbrel
