#include <gtest/gtest.h>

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
    EXPECT_EQ(kept.front().startDate.secondsSinceReferenceDate, 1);
    EXPECT_EQ(kept.back().startDate.secondsSinceReferenceDate, 10'000);
}

// Handed on in order of their starts, then their ends, whatever order they came in.
TEST(EarliestOccurrencesTests, KeepsEveryOccurrenceUnderTheBoundInOrder) {
    EarliestOccurrences found;
    CalendarStoreEvent longer = startingAt(1);
    longer.endDate = {600};
    found.add({startingAt(5), longer, startingAt(1)});
    const std::vector<CalendarStoreEvent> kept = std::move(found).take();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], startingAt(1));
    EXPECT_EQ(kept[1], longer);
    EXPECT_EQ(kept[2], startingAt(5));
}

}  // namespace
}  // namespace nimbrel
