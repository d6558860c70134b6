#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/login/LaunchAtLoginService.h"

namespace nimbrel {
namespace {

// A login item that counts the desktop's calls and fails them on request.
class CountingLoginItemClient final : public LoginItemClient {
public:
    bool registered = false;
    bool fail = false;
    int calls = 0;

    bool isRegistered() const override { return registered; }
    std::optional<LoginItemError> registerExecutable(const std::filesystem::path&) override { return change(true); }
    std::optional<LoginItemError> unregister() override { return change(false); }

private:
    std::optional<LoginItemError> change(bool to) {
        ++calls;
        if (fail) {
            return LoginItemError{"refused"};
        }
        registered = to;
        return std::nullopt;
    }
};

struct LaunchAtLoginServiceTest : ::testing::Test {
    std::shared_ptr<CountingLoginItemClient> client = std::make_shared<CountingLoginItemClient>();
    LaunchAtLoginService service{client, std::filesystem::path("/usr/bin/nimbrel")};
};

TEST_F(LaunchAtLoginServiceTest, TheSameWishTwiceReachesTheDesktopOnce) {
    EXPECT_EQ(service.state(), LoginItemState::disabled);
    EXPECT_EQ(service.reconcile(true), std::nullopt);
    EXPECT_EQ(service.state(), LoginItemState::enabled);
    EXPECT_EQ(service.reconcile(true), std::nullopt);
    EXPECT_EQ(client->calls, 1);
    EXPECT_EQ(service.stateRevision().value(), 1u);
    EXPECT_EQ(service.reconcile(false), std::nullopt);
    EXPECT_EQ(service.state(), LoginItemState::disabled);
    EXPECT_EQ(client->calls, 2);
}

TEST_F(LaunchAtLoginServiceTest, AFailureIsRecordedAndTheSameWishTriesAgain) {
    client->fail = true;
    EXPECT_EQ(service.reconcile(true), LoginItemError{"refused"});
    EXPECT_TRUE(service.lastReconciliationFailed().value());
    EXPECT_EQ(service.lastReconciledDesired(), std::nullopt);
    client->fail = false;
    EXPECT_EQ(service.reconcile(true), std::nullopt);
    EXPECT_EQ(client->calls, 2);
    EXPECT_FALSE(service.lastReconciliationFailed().value());
    EXPECT_EQ(service.stateRevision().value(), 2u);
}

TEST_F(LaunchAtLoginServiceTest, AnEntryAlreadyThereNeedsNoCallButCountsAsReconciled) {
    client->registered = true;
    EXPECT_EQ(service.reconcile(true), std::nullopt);
    EXPECT_EQ(client->calls, 0);
    EXPECT_EQ(service.stateRevision().value(), 1u);
    EXPECT_EQ(service.lastReconciledDesired(), true);
}

TEST(LaunchAtLoginServiceOfAnUnnameableExecutable, IsUnsupportedAndRecordsTheWishWithoutTheDesktop) {
    auto client = std::make_shared<CountingLoginItemClient>();
    LaunchAtLoginService service(client, std::nullopt);
    EXPECT_EQ(service.state(), LoginItemState::unsupported);
    EXPECT_EQ(service.reconcile(true), std::nullopt);
    EXPECT_EQ(client->calls, 0);
    EXPECT_EQ(service.lastReconciledDesired(), true);
}

}  // namespace
}  // namespace nimbrel
