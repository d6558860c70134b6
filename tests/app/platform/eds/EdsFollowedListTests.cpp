// What an event calendar and a task list the calendar session follows answer for each kind's state.
#include <gtest/gtest.h>

#include "platform/eds/EdsFollowedList.h"

namespace nimbrel {
namespace {

using Kind = EdsFollowedList::Kind;

TEST(EdsFollowedListTest, EachKindHoldsItsOwnStateAndAnswersNothingForTheOther) {
    for (const Kind kind : {Kind::events, Kind::tasks}) {
        EdsFollowedList list(kind);
        const EdsFollowedList& held = list;
        const bool calendar = kind == Kind::events;
        EXPECT_EQ(list.kind(), kind);
        EXPECT_EQ(list.events() != nullptr, calendar);
        EXPECT_EQ(held.events() != nullptr, calendar);
        EXPECT_EQ(list.tasks() != nullptr, !calendar);
        EXPECT_EQ(held.tasks() != nullptr, !calendar);
        EXPECT_EQ(list.serverSync(), nullptr);
        EXPECT_EQ(held.offline(), std::nullopt);
        list.forgetViewed();
    }
}

}  // namespace
}  // namespace nimbrel
