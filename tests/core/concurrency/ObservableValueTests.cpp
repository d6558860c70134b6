/*
 * Exercises a value holder that notifies observers when a write changes its value, and a reader
 * over the same holder through which a test can observe and read.
 */
#include "core/concurrency/ObservableValue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/concurrency/ObservableReader.h"

namespace nimbrel {
namespace {

TEST(ObservableValueTests, NotifiesOnlyWhenTheWrittenValueDiffers) {
    ObservableValue<std::string> value("idle");
    std::vector<std::string> seen;
    const Subscription observation = value.addObserver([&](const std::string& written) { seen.push_back(written); });

    // The result tells whether the write changed anything, so each true below pairs with one entry
    // in seen.
    EXPECT_FALSE(value.set("idle"));
    EXPECT_TRUE(value.set("peek"));
    EXPECT_FALSE(value.set("peek"));
    EXPECT_TRUE(value.set("idle"));

    EXPECT_EQ(seen, (std::vector<std::string>{"peek", "idle"}));
    EXPECT_EQ(value.value(), "idle");
}

TEST(ObservableValueTests, ObserversHeardThroughAReaderStopWithTheirSubscription) {
    ObservableValue<int> value(0);
    const ObservableReader<int> reader(value);
    std::vector<int> seen;
    Subscription observation = reader.addObserver([&](int written) { seen.push_back(written); });

    value.set(1);
    observation.reset();
    value.set(2);

    EXPECT_EQ(seen, std::vector<int>{1});
    // The reader follows the live value: it shows 2 although the observer was removed before that
    // write.
    EXPECT_EQ(reader.value(), 2);
}

}  // namespace
}  // namespace nimbrel
