#include "platform/LogLineBudget.h"

#include <gtest/gtest.h>

#include <chrono>

namespace nimbrel {
namespace {

using Admission = LogLineBudget::Admission;
using std::chrono::milliseconds;

constexpr Admission written{.write = true};
constexpr Admission dropped{};

TEST(LogLineBudgetTest, EachCategoryWritesItsBudgetPerIntervalAndReportsWhatItDroppedWithItsNextLine) {
    LogLineBudget budget(2, milliseconds(1000));
    const LogLineBudget::Clock::time_point start;
    EXPECT_EQ(budget.admit("sources", start), written);
    EXPECT_EQ(budget.admit("sources", start + milliseconds(10)), written);
    EXPECT_EQ(budget.admit("sources", start + milliseconds(20)), dropped);
    EXPECT_EQ(budget.admit("hud", start + milliseconds(30)), written) << "a budget of its own";
    EXPECT_EQ(budget.admit("sources", start + milliseconds(999)), dropped);

    // The interval began with the category's first line: it ends a second after it.
    EXPECT_EQ(budget.admit("sources", start + milliseconds(1000)), (Admission{.write = true, .suppressedBefore = 2}));
    EXPECT_EQ(budget.admit("sources", start + milliseconds(1500)), written) << "reported once";
    EXPECT_EQ(budget.admit("sources", start + milliseconds(1600)), dropped);
    // A quiet while later, the next line still reports what the last interval dropped.
    EXPECT_EQ(budget.admit("sources", start + milliseconds(60'000)), (Admission{.write = true, .suppressedBefore = 1}));

    budget.admit("hud", start + milliseconds(60'000));
    budget.admit("hud", start + milliseconds(60'000));
    budget.reset();
    EXPECT_EQ(budget.admit("hud", start + milliseconds(60'001)), written) << "a reset starts afresh";
}

}  // namespace
}  // namespace nimbrel
