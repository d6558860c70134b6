#include "core/concurrency/ObservableValue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(ObservableValueTests, NotifiesOnlyWhenTheWrittenValueDiffers) {
    ObservableValue<std::string> value("idle");
    std::vector<std::string> seen;
    value.addObserver([&](const std::string& written) { seen.push_back(written); });

    EXPECT_FALSE(value.set("idle"));
    EXPECT_TRUE(value.set("peek"));
    EXPECT_FALSE(value.set("peek"));
    EXPECT_TRUE(value.set("idle"));

    EXPECT_EQ(seen, (std::vector<std::string>{"peek", "idle"}));
    EXPECT_EQ(value.value(), "idle");
}

TEST(ObservableValueTests, RemovedObserversAreNotCalled) {
    ObservableValue<int> value(0);
    std::vector<std::string> calls;
    ObserverToken second;
    const ObserverToken first = value.addObserver([&](int) {
        calls.push_back("first");
        // Removing a later observer during a notification keeps it from being called in that one.
        value.removeObserver(second);
    });
    second = value.addObserver([&](int) { calls.push_back("second"); });
    value.addObserver([&](int) { calls.push_back("third"); });

    value.set(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    calls.clear();
    value.removeObserver(first);
    value.removeObserver(first);
    value.set(2);
    EXPECT_EQ(calls, std::vector<std::string>{"third"});
}

}  // namespace
}  // namespace nimbrel
