/*
 * Checks which events a SourceEventStream delivers and what ends a stream. An event goes to the
 * stream open at the moment of the yield; closing, opening again or destroying the slot ends that
 * stream. A Consumer collects keys in a coroutine, so its results are read after the manual
 * executor has run.
 */
#include "core/events/SourceEventStream.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/concurrency/ManualExecutor.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

HUDEvent eventWithKey(const std::string& key) {
    return testing_support::EventBuilder{.semanticKey = key}.build();
}

// Reads a stream to its end, noting each event's key.
struct Consumer {
    std::vector<std::string> keys;
    bool ended = false;
    TaskHandle task;

    // The task keeps a reference to this Consumer, so the object must stay in place until the
    // reading is over.
    void consume(std::shared_ptr<SourceEventStream::Stream> stream) { task = spawn(drain(std::move(stream), *this)); }

private:
    static Task drain(std::shared_ptr<SourceEventStream::Stream> stream, Consumer& consumer) {
        while (auto event = co_await stream->next()) {
            consumer.keys.push_back(event->semanticKey());
        }
        // Reached once next() yields nothing; a reader still waiting for an event leaves the flag
        // false.
        consumer.ended = true;
    }
};

class SourceEventStreamTest : public testing::Test {
protected:
    ManualExecutor mainExecutor;
};

TEST_F(SourceEventStreamTest, DropsEventsWhileNoStreamIsOpen) {
    SourceEventStream events(mainExecutor, 4);
    events.yield(eventWithKey("before"));
    Consumer consumer;
    consumer.consume(events.open());
    events.yield(eventWithKey("during"));
    // The consumer has not been given a run yet, so this also shows that closing keeps the events
    // already buffered.
    events.close();
    events.yield(eventWithKey("after"));
    mainExecutor.runUntilIdle();

    EXPECT_EQ(consumer.keys, std::vector<std::string>{"during"});
    EXPECT_TRUE(consumer.ended);
    EXPECT_FALSE(events.isOpen());
}

TEST_F(SourceEventStreamTest, OpeningAgainEndsThePreviousStream) {
    SourceEventStream events(mainExecutor, 4);
    Consumer first;
    first.consume(events.open());
    events.yield(eventWithKey("one"));
    Consumer second;
    second.consume(events.open());
    events.yield(eventWithKey("two"));
    mainExecutor.runUntilIdle();

    EXPECT_EQ(first.keys, std::vector<std::string>{"one"});
    EXPECT_TRUE(first.ended);
    EXPECT_EQ(second.keys, std::vector<std::string>{"two"});
    EXPECT_FALSE(second.ended);

    events.close();
    mainExecutor.runUntilIdle();
    EXPECT_TRUE(second.ended);
}

TEST_F(SourceEventStreamTest, KeepsOnlyTheNewestWhileTheConsumerIsNotReading) {
    SourceEventStream events(mainExecutor, 16);
    const auto stream = events.open();
    for (int index = 0; index < 20; ++index) {
        events.yield(eventWithKey(std::to_string(index)));
    }
    events.close();
    Consumer consumer;
    consumer.consume(stream);
    mainExecutor.runUntilIdle();

    // Twenty events pass through a buffer of 16, so keys 0 to 3 are dropped and 4 to 19 remain, in
    // order.
    ASSERT_EQ(consumer.keys.size(), 16U);
    EXPECT_EQ(consumer.keys.front(), "4");
    EXPECT_EQ(consumer.keys.back(), "19");
    EXPECT_TRUE(consumer.ended);
}

TEST_F(SourceEventStreamTest, DestroyingTheSlotEndsItsStream) {
    Consumer consumer;
    {
        SourceEventStream events(mainExecutor, 8);
        consumer.consume(events.open());
    }
    // The slot is gone by now, but the reading task still holds the stream and must see its end.
    mainExecutor.runUntilIdle();
    EXPECT_TRUE(consumer.ended);
}

}  // namespace
}  // namespace nimbrel
