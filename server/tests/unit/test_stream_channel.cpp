/*
 * Checks a channel that queues text pieces for a reader: push wakes the reader, drain takes the
 * whole queue at once, and close lets queued pieces out before signalling the end.
 */
#include <gtest/gtest.h>

#include "api/stream.h"

using vorandell::api::StreamChannel;

TEST(StreamChannel, DrainsInOrderWakesOnPushAndEndsAfterClose) {
  StreamChannel channel;
  int wakes = 0;
  channel.push("a");
  channel.setWaker([&] { ++wakes; });
  EXPECT_EQ(wakes, 1);  // something was already queued
  channel.push("b");
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(*channel.drain(), (std::vector<std::string>{"a", "b"}));
  // An empty batch means nothing is waiting yet; only a missing one means the end.
  EXPECT_TRUE(channel.drain()->empty());
  channel.push("c");
  channel.close();
  channel.push("ignored");
  EXPECT_EQ(*channel.drain(), (std::vector<std::string>{"c"}));
  EXPECT_FALSE(channel.drain());
}

TEST(StreamChannel, OnCloseRunsOnceEvenWhenRegisteredLate) {
  StreamChannel channel;
  int closes = 0;
  channel.onClose([&] { ++closes; });
  channel.close();
  channel.close();
  EXPECT_EQ(closes, 1);
  // The channel is already closed, so this callback runs during registration.
  channel.onClose([&] { ++closes; });
  EXPECT_EQ(closes, 2);
}
