#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/calendar/EarliestOccurrences.h"

namespace nimbrel {
namespace {

CalendarStoreEvent startingAt(double seconds) {
    return CalendarStoreEvent{.startDate = {seconds}, .endDate = {seconds + 60}};
}

TEST(EarliestOccurrencesTests, KeepsTheOccurrencesThatStartFirstUpToTheWindowsBound) {
    EarliestOccurrences found;
    // Offered latest first: the last of them fills the window twice over, and only the first half stays.
    for (int index = 20'000; index > 0; --index)
        found.add(startingAt(index));
    EXPECT_FALSE(found.admits({10'000}));
    EXPECT_TRUE(found.admits({9'999}));
    std::vector<CalendarStoreEvent> kept = std::move(found).take();
    ASSERT_EQ(kept.size(), EarliestOccurrences::maximumPerWindow);
    const auto [earliest, latest] = std::minmax_element(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return a.startDate.secondsSinceReferenceDate < b.startDate.secondsSinceReferenceDate;
    });
    EXPECT_EQ(earliest->startDate.secondsSinceReferenceDate, 1);
    EXPECT_EQ(latest->startDate.secondsSinceReferenceDate, 10'000);
}

TEST(EarliestOccurrencesTests, KeepsEveryOccurrenceUnderTheBound) {
    EarliestOccurrences found;
    found.add({startingAt(5), startingAt(1)});
    EXPECT_EQ(std::move(found).take().size(), 2u);
}

}  // namespace
}  // namespace nimbrel
