/*
 * Checks weak references that lead to their owner while its guard is active and to null once the
 * guard has ended or the owner is destroyed. References may be copied and carried to other
 * threads, but in debug builds reading one away from the owner's thread ends the program.
 */
#include "core/concurrency/LifetimeGuard.h"

#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

struct GuardedBase {
    virtual ~GuardedBase() = default;
};

struct GuardedOwner final : GuardedBase {
    // The text given here is the name that the death test below expects in the message.
    LifetimeGuard<GuardedOwner> lifetime{this, "GuardedOwner"};
};

TEST(LifetimeGuard, ReferencesAnswerTheOwnerUntilItGoesAndNothingAfter) {
    auto owner = std::make_unique<GuardedOwner>();
    const WeakReference<GuardedOwner> reference = owner->lifetime.weak();
    // A reference to the derived type converts to one to its base and follows the same owner.
    const WeakReference<GuardedBase> throughBase = reference;
    const WeakReference<GuardedOwner> copy = reference;
    EXPECT_EQ(reference.get(), owner.get());
    EXPECT_EQ(throughBase.get(), static_cast<GuardedBase*>(owner.get()));
    EXPECT_EQ(copy.get(), owner.get());

    owner.reset();
    // Tested for equality only: the owner's address no longer points to anything a test may print.
    EXPECT_TRUE(reference.get() == nullptr);
    EXPECT_TRUE(throughBase.get() == nullptr);
    EXPECT_TRUE(copy.get() == nullptr);
    EXPECT_EQ(WeakReference<GuardedOwner>().get(), nullptr);
}

TEST(LifetimeGuard, EndingEarlyAnswersNothingWhileTheOwnerIsStillBeingTornDown) {
    GuardedOwner owner;
    const WeakReference<GuardedOwner> reference = owner.lifetime.weak();
    // Ending the guard cuts off existing references and also those requested afterwards, though
    // the object itself still exists.
    owner.lifetime.end();
    EXPECT_EQ(reference.get(), nullptr);
    EXPECT_EQ(owner.lifetime.weak().get(), nullptr);
}

TEST(LifetimeGuard, AReferenceCarriedByAnotherThreadIsReadBackOnTheOwnersThread) {
    GuardedOwner owner;
    std::optional<WeakReference<GuardedOwner>> carried;
    // The reference is made on this thread, in the capture; the other thread only copies it. The
    // join completes that write before the result is read.
    std::thread([&carried, reference = owner.lifetime.weak()] { carried = reference; }).join();
    ASSERT_TRUE(carried.has_value());
    EXPECT_EQ(carried->get(), &owner);
}

TEST(LifetimeGuardDeathTest, ReadingOnAnotherThreadEndsTheProgram) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check exists in debug builds only";
#else
    // This style runs the test program anew for the death check instead of only forking it, which
    // suits a statement that starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GuardedOwner owner;
    const WeakReference<GuardedOwner> reference = owner.lifetime.weak();
    EXPECT_DEATH(std::thread([&reference] { (void)reference.get(); }).join(),
                 "GuardedOwner was used on a thread other than the one that created it");
#endif
}

}  // namespace
}  // namespace nimbrel
