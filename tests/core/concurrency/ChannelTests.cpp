/*
 * Checks a bounded channel that hands values to one coroutine. A spawned consumer runs at once
 * until it has to wait, so values already kept arrive without the executor. Once it is parked, a
 * send, a replacement or a finish only schedules it, and it continues when the test runs the
 * executor. That is why the tests look at the received values both before and after runUntilIdle.
 */
#include "core/concurrency/Channel.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/concurrency/ManualExecutor.h"
#include "core/concurrency/Task.h"

namespace nimbrel {
namespace {

// The coroutine keeps references, so the channel, the list and the flag must outlive its frame. An
// empty result from next() ends the loop.
Task consume(Channel<int>& channel, std::vector<int>& received, bool& ended) {
    while (const auto value = co_await channel.next()) {
        received.push_back(*value);
    }
    ended = true;
}

struct ChannelTests : ::testing::Test {
    // A consumer still parked at the end is cancelled, and its frame freed by running the executor.
    void TearDown() override {
        consumer.cancel();
        executor.runUntilIdle();
    }

    // Declared before the channel that is built on it, and so destroyed after it.
    ManualExecutor executor;
    Channel<int> channel{executor, 4};
    std::vector<int> received;
    bool ended = false;
    TaskHandle consumer;
};

// Six values go into four places, so 1 and 2, the oldest, are dropped. The consumer then waits,
// because an empty channel has not ended.
TEST_F(ChannelTests, KeepsOnlyTheNewestValuesWhenFull) {
    for (int value = 1; value <= 6; ++value) {
        channel.send(value);
    }
    consumer = spawn(consume(channel, received, ended));
    EXPECT_EQ(received, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_FALSE(ended);
}

TEST_F(ChannelTests, ResumesAParkedConsumerThroughTheExecutorNotInsideSend) {
    consumer = spawn(consume(channel, received, ended));
    channel.send(1);
    channel.send(2);
    EXPECT_TRUE(received.empty());

    executor.runUntilIdle();
    EXPECT_EQ(received, (std::vector<int>{1, 2}));
}

TEST_F(ChannelTests, TrySendRefusesAFullChannelAndKeepsWhatItHolds) {
    for (int value = 1; value <= 4; ++value) {
        EXPECT_TRUE(channel.trySend(value));
    }
    // Unlike send, which would make room by dropping the 1, this leaves the channel as it was.
    EXPECT_FALSE(channel.trySend(5));

    consumer = spawn(consume(channel, received, ended));
    EXPECT_EQ(received, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ChannelTests, ReplaceAllKeepsItsValueAloneAndWakesAParkedConsumer) {
    for (int value = 1; value <= 4; ++value) {
        channel.send(value);
    }
    channel.replaceAll(9);
    consumer = spawn(consume(channel, received, ended));
    EXPECT_EQ(received, (std::vector<int>{9}));

    channel.replaceAll(10);
    EXPECT_EQ(received, (std::vector<int>{9}));
    executor.runUntilIdle();
    EXPECT_EQ(received, (std::vector<int>{9, 10}));
}

TEST_F(ChannelTests, FinishingDeliversWhatIsKeptThenEndsTheLoop) {
    consumer = spawn(consume(channel, received, ended));
    channel.send(1);
    channel.send(2);
    channel.finish();
    channel.send(3);
    // After finish, trySend still answers true although its value is never delivered. The
    // replacement likewise neither adds 5 nor clears the kept 1 and 2.
    EXPECT_TRUE(channel.trySend(4));
    channel.replaceAll(5);
    executor.runUntilIdle();
    EXPECT_EQ(received, (std::vector<int>{1, 2}));
    EXPECT_TRUE(ended);
}

TEST_F(ChannelTests, FinishingWakesAParkedConsumer) {
    consumer = spawn(consume(channel, received, ended));
    channel.finish();
    executor.runUntilIdle();
    EXPECT_TRUE(ended);
}

Task receiveOnce(Channel<int>& channel, std::string& failure) {
    try {
        co_await channel.next();
    } catch (const std::logic_error& error) {
        failure = error.what();
    }
}

TEST_F(ChannelTests, RefusesAZeroCapacityAndASecondConsumer) {
    EXPECT_THROW(Channel<int>(executor, 0), std::invalid_argument);

    std::string firstFailure;
    std::string secondFailure;
    consumer = spawn(receiveOnce(channel, firstFailure));
    // The first consumer is parked by now, so the second one's wait throws inside its own
    // coroutine and the first is undisturbed.
    const TaskHandle second = spawn(receiveOnce(channel, secondFailure));
    EXPECT_EQ(secondFailure, "a channel has a single consumer");
    // The first consumer must finish before the test returns: its frame refers to a local string
    // that would be gone by TearDown.
    channel.finish();
    executor.runUntilIdle();
    EXPECT_EQ(firstFailure, "");
}

}  // namespace
}  // namespace nimbrel
