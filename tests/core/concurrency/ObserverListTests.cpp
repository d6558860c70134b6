/*
 * Drives an observer list through its life: add returns a Subscription handle, notify calls the
 * observers in order, and giving up a handle removes its observer. Where a log is used, the whole
 * log is compared, so wrong order, missing calls and extra calls all show. The threaded test
 * counts with atomics instead, because several threads add, remove and notify at the same time.
 */
#include "core/concurrency/ObserverList.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using Log = std::vector<std::string>;

TEST(ObserverListTests, CallsObserversInTheOrderTheyWereAdded) {
    ObserverList<void(int)> list;
    Log log;
    const Subscription first = list.add([&](int value) { log.push_back("first " + std::to_string(value)); });
    const Subscription second = list.add([&](int value) { log.push_back("second " + std::to_string(value)); });

    list.notify(1);
    list.notify(2);

    EXPECT_EQ(log, (Log{"first 1", "second 1", "first 2", "second 2"}));
}

TEST(ObserverListTests, ObserversMayAddAndRemoveObserversWhileTheyAreCalled) {
    ObserverList<void()> list;
    Log log;
    // The handles exist before any observer is added so that the first lambda can capture them by
    // reference and change them during a notification.
    Subscription self;
    Subscription later;
    Subscription added;
    self = list.add([&] {
        log.push_back("self");
        self.reset();   // its own, mid-call
        later.reset();  // one not yet called in this notification
        added = list.add([&] { log.push_back("added"); });
    });
    later = list.add([&] { log.push_back("later"); });
    const Subscription last = list.add([&] { log.push_back("last"); });

    list.notify();
    EXPECT_EQ(log, (Log{"self", "last"})) << "removed ones are skipped, one added is not called yet";

    log.clear();
    list.notify();
    EXPECT_EQ(log, (Log{"last", "added"}));
}

TEST(ObserverListTests, DroppingMovingAndAssigningHandlesRemovesTheRightObservers) {
    ObserverList<void()> list;
    Log log;
    Subscription a = list.add([&] { log.push_back("a"); });
    Subscription b = list.add([&] { log.push_back("b"); });
    // The optional lets the test end this handle's life early: c.reset() destroys the Subscription
    // rather than calling the handle's own reset.
    std::optional<Subscription> c(list.add([&] { log.push_back("c"); }));

    Subscription moved(std::move(a));
    a.reset();  // emptied by the move: removes nothing
    list.notify();
    EXPECT_EQ(log, (Log{"a", "b", "c"}));

    log.clear();
    b = std::move(moved);  // b's observer goes, a's now lives in b
    c.reset();             // destroyed
    list.notify();
    EXPECT_EQ(log, Log{"a"});

    log.clear();
    b = Subscription();
    list.notify();
    EXPECT_TRUE(log.empty());
}

TEST(ObserverListTests, AHandleMayOutliveItsList) {
    // The lambda keeps its own reference to this counter, so a use count of 1 at the end proves
    // that the lambda has been destroyed.
    auto calls = std::make_shared<int>(0);
    Subscription survivor;
    {
        ObserverList<void()> list;
        survivor = list.add([calls] { ++*calls; });
        list.notify();
    }
    // The list is already destroyed here, so the reset must not reach back into it.
    survivor.reset();
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(calls.use_count(), 1) << "the observer went with its list";
}

TEST(ObserverListTests, AskingStopsAtTheFirstRefusal) {
    ObserverList<bool(int)> list;
    EXPECT_TRUE(list.allAccept(0)) << "nobody refuses";
    Log log;
    const Subscription even = list.add([&](int value) {
        log.push_back("even");
        return value % 2 == 0;
    });
    const Subscription small = list.add([&](int value) {
        log.push_back("small");
        return value < 10;
    });

    EXPECT_TRUE(list.allAccept(4));
    EXPECT_FALSE(list.allAccept(3));
    EXPECT_FALSE(list.allAccept(12));
    // 4 passes both observers; 3 is refused by even, so small is not asked; 12 passes even and is
    // refused by small. That makes five entries.
    EXPECT_EQ(log, (Log{"even", "small", "even", "even", "small"}));
}

// Meaningful under ThreadSanitizer: adding, removing and notifying race on the list from every thread.
TEST(ObserverListTests, ThreadsMayAddRemoveAndNotifyAtOnce) {
    ObserverList<void(int)> list;
    std::atomic<bool> stop{false};
    std::atomic<int> heardByBystander{0};
    const Subscription bystander = list.add([&](int) { heardByBystander.fetch_add(1); });
    std::thread notifier([&] {
        // Workers are numbered 0 to 3, so -1 matches none of them and these notifications cannot
        // set any worker's heard flag.
        while (!stop.load())
            list.notify(-1);
    });
    std::vector<std::thread> workers;
    std::atomic<int> ownNotificationsMissed{0};
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([&, worker] {
            for (int round = 0; round < 500; ++round) {
                std::atomic<bool> heard{false};
                // Others may still run this observer after the reset, but only this thread's own
                // notification, which ends before the reset, touches `heard`.
                Subscription own = list.add([&heard, worker](int from) {
                    if (from == worker) heard.store(true);
                });
                // notify runs the observers before it returns, so this round's own observer must
                // have set heard by the check on the next line.
                list.notify(worker);
                if (!heard.load()) ownNotificationsMissed.fetch_add(1);
                own.reset();
            }
        });
    }
    for (auto& thread : workers)
        thread.join();
    stop.store(true);
    notifier.join();

    EXPECT_EQ(ownNotificationsMissed.load(), 0);
    // Four workers notify 500 times each, which gives the bystander at least 2000 calls; the
    // notifier thread adds an unpredictable number more, so the check is a lower bound.
    EXPECT_GE(heardByBystander.load(), 4 * 500);
}

}  // namespace
}  // namespace nimbrel
