// The set the components obtain the system's clients from: a client handed in is used, any other is
// chosen once by its facility's chooser and shared, and each is named in the diagnostics report.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/concurrency/ManualExecutor.h"
#include "platform/ClientSet.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// Two facilities of the test's own; the second's client follows the first's, as the workspace's events
// follow the wake signal.
struct SignalClient {
    // Takes the log as a shared pointer, so the vector lives at least as long as any client that
    // still has its release to write down.
    explicit SignalClient(std::shared_ptr<std::vector<std::string>> releases) : released_(std::move(releases)) {}
    ~SignalClient() { released_->push_back("signal"); }
    bool simulated = false;
    std::shared_ptr<std::vector<std::string>> released_;
};

// Holds the client it follows by a strong reference. The destructor's body runs before the members
// are released, so "follower" is logged ahead of a signal client that nothing else holds any more.
struct FollowerClient {
    FollowerClient(std::shared_ptr<SignalClient> followed, std::shared_ptr<std::vector<std::string>> releases)
        : signal(std::move(followed)), released_(std::move(releases)) {}
    ~FollowerClient() { released_->push_back("follower"); }
    std::shared_ptr<SignalClient> signal;
    std::shared_ptr<std::vector<std::string>> released_;
};

// A third, reached through an interface: the set names the type its chooser made.
struct InterfaceClient {
    virtual ~InterfaceClient() = default;
};
// Stands outside the unnamed namespace so that its qualified name is plainly
// nimbrel::InterfaceClientImplementation, the text a test below expects.
struct InterfaceClientImplementation final : InterfaceClient {};

namespace {

// What the choosers made, and the clients' releases, in order.
int signalChoices = 0;
// Read by the signal client's description each time that is called, not when the client is chosen.
std::string signalState = "idle";
const auto clientReleases = std::make_shared<std::vector<std::string>>();

}  // namespace

// A specialisation has to be declared before the first use that would instantiate the template for
// its type, so the choosers stand ahead of the tests, and this one ahead of the follower's, which
// obtains a SignalClient.
template <>
struct ClientChooser<SignalClient> {
    static constexpr std::string_view facility = "signal";
    static ClientChoice<SignalClient> choose(ClientSet& clients) {
        ++signalChoices;
        auto client = std::make_shared<SignalClient>(clientReleases);
        client->simulated = clients.context().simulatedRun;
        // The description is a function here, so the report follows signalState: chosen at "idle"
        // and asked at "busy", it reads "test (busy)". The other two choosers give fixed text.
        return {client, [] { return "test (" + signalState + ")"; }};
    }
};

template <>
struct ClientChooser<FollowerClient> {
    static constexpr std::string_view facility = "follower";
    static ClientChoice<FollowerClient> choose(ClientSet& clients) {
        // Obtains from the set while the set is still obtaining the follower, so one obtain runs
        // inside another.
        return {std::make_shared<FollowerClient>(clients.obtain<SignalClient>(), clientReleases), "simulated"};
    }
};

template <>
struct ClientChooser<InterfaceClient> {
    static constexpr std::string_view facility = "interface";
    static ClientChoice<InterfaceClient> choose(ClientSet&) {
        return {std::make_shared<InterfaceClientImplementation>(), "test"};
    }
};

namespace {

class ClientSetTest : public testing::Test {
protected:
    // The counter, the state and the log outlive a test, so each fixture resets them. The log is
    // cleared in place because the choosers hand out that same vector.
    ClientSetTest() {
        signalChoices = 0;
        signalState = "idle";
        clientReleases->clear();
    }

    SimulatedSystem system;
    // Held by pointer so that a test can destroy the set while the fixture still stands.
    std::unique_ptr<ClientSet> clients = std::make_unique<ClientSet>(
        ClientContext{.system = system, .simulatedRun = true, .mainExecutor = std::make_shared<ManualExecutor>()});
};

TEST_F(ClientSetTest, ChoosesEachClientOnceAndSharesIt) {
    const std::shared_ptr<FollowerClient> follower = clients->obtain<FollowerClient>();
    // The follower's chooser has already caused this client to be chosen, so this call must return
    // the existing one and leave the count at 1.
    const std::shared_ptr<SignalClient> signal = clients->obtain<SignalClient>();

    EXPECT_EQ(signalChoices, 1);
    EXPECT_EQ(follower->signal, signal) << "the follower's chooser obtained the one shared client";
    EXPECT_TRUE(signal->simulated) << "the chooser read the run from the context";
    EXPECT_EQ(clients->obtain<FollowerClient>(), follower);
}

TEST_F(ClientSetTest, AClientHandedInIsUsedAndItsChooserNeverRuns) {
    const auto fake = std::make_shared<SignalClient>(clientReleases);
    clients->handIn<SignalClient>(fake, "fake");

    // The follower's chooser goes through the same obtain, so it receives the handed-in client as
    // well.
    EXPECT_EQ(clients->obtain<FollowerClient>()->signal, fake);
    EXPECT_EQ(signalChoices, 0);
    // A facility takes one client: a second hand-in throws rather than replacing one that the
    // follower already holds.
    EXPECT_THROW(clients->handIn<SignalClient>(std::make_shared<SignalClient>(clientReleases), "second"),
                 std::logic_error);
}

TEST_F(ClientSetTest, NamesEveryBackendByFacilityAsItIsWhenAsked) {
    // Nothing is chosen until it is obtained, so a new set has no backend to name.
    EXPECT_TRUE(clients->backends().empty());
    clients->obtain<FollowerClient>();
    signalState = "busy";

    EXPECT_EQ(clients->backends(),
              (std::vector<std::pair<std::string, std::string>>{{"follower", "simulated"}, {"signal", "test (busy)"}}));
}

TEST_F(ClientSetTest, NamesTheTypeOfEveryClientAndNoneWhereThereIsNone) {
    // A null client still counts as handed in: the facility stays in the list, with "none" for its
    // type.
    clients->handIn<SignalClient>(nullptr, "absent");
    clients->obtain<InterfaceClient>();

    // The signal entry was handed in first yet is expected last: the expected order is that of the
    // facility names, not of arrival.
    EXPECT_EQ(clients->implementations(),
              (std::vector<std::pair<std::string, std::string>>{{"interface", "nimbrel::InterfaceClientImplementation"},
                                                                {"signal", "none"}}));
}

TEST_F(ClientSetTest, ReleasesAClientBeforeTheClientsItsChooserObtained) {
    // The returned pointer is dropped at once, so the test itself holds no client when the set is
    // destroyed.
    clients->obtain<FollowerClient>();
    clients.reset();
    EXPECT_EQ(*clientReleases, (std::vector<std::string>{"follower", "signal"}));
}

}  // namespace
}  // namespace nimbrel
