// What the components provide to each other, and the mistakes of composition that are refused.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "app/components/ProductionComponents.h"
#include "app/shell/ComponentRegistry.h"
#include "tests/app/harness/AppEnvironmentHarness.h"

namespace nimbrel {
namespace {

// An interface and a class derived from it let the test tell the type a provider is registered
// under from the type of the object itself.
class Greeter {
public:
    virtual ~Greeter() = default;
    virtual int greet() const = 0;
};

class FriendlyGreeter final : public Greeter {
public:
    int greet() const override { return 1; }
};

TEST(ComponentRegistryTest, FindsAProviderUnderItsTypeOnlyWhileItsOwnerKeepsIt) {
    ComponentRegistry registry;
    auto greeter = std::make_shared<FriendlyGreeter>();
    registry.provide<Greeter>(greeter);

    ASSERT_NE(registry.lookup<Greeter>(), nullptr);
    EXPECT_EQ(registry.lookup<Greeter>()->greet(), 1);
    EXPECT_EQ(registry.lookup<FriendlyGreeter>(), nullptr) << "provided as the interface only";
    // The interface still has a living provider here, so a second one is refused. This check has
    // to come before the reset below.
    EXPECT_THROW(registry.provide<Greeter>(std::make_shared<FriendlyGreeter>()), std::logic_error);

    // This was the last owning pointer, since the registry holds none of its own. The type then
    // counts as missing: lookup gives null and require throws.
    greeter.reset();
    EXPECT_EQ(registry.lookup<Greeter>(), nullptr);
    EXPECT_THROW(registry.require<Greeter>(), std::logic_error);
}

TEST(ComponentListTest, TwoComponentsForOneIDOrNoStoreAreRefused) {
    // Repeats the first entry, so two entries carry one ID. The call log the harness passes in is
    // not needed for that.
    const auto twice = [](const std::shared_ptr<testing_support::CallLog>&) {
        ComponentList components = productionComponents();
        components.push_back(components.front());
        return components;
    };
    EXPECT_THROW(testing_support::AppEnvironmentHarness({.components = twice}), std::logic_error);

    const auto withoutStore = [](const std::shared_ptr<testing_support::CallLog>&) {
        ComponentList components = productionComponents();
        // erase_if does nothing when no entry matches, so if the store moved to another ID it
        // would stay in the list.
        std::erase_if(components, [](const ComponentEntry& entry) { return entry.id == ComponentID::store; });
        // The overlay needs the store too.
        std::erase_if(components,
                      [](const ComponentEntry& entry) { return entry.id == ComponentID::overlayCoordinator; });
        return components;
    };
    EXPECT_THROW(testing_support::AppEnvironmentHarness({.components = withoutStore}), std::logic_error);
}

}  // namespace
}  // namespace nimbrel
