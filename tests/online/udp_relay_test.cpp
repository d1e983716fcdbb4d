// The tests' loopback relay: datagrams pass both ways, late by at least the delay less the jitter, and
// the share lost is the one asked for.
#include "loopback_socket.h"
#include "udp_relay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

TEST(UdpRelayTest, PassesBothWaysLateAndLosesItsShare) {
    LoopbackSocket host;
    LoopbackSocket joiner;
    const RelayLine line{60, 20, 0.05, 7};
    UdpRelay relay(host.port, line);
    ASSERT_NE(relay.port(), 0);
    // One datagram there and its answer back, each late by at least 40 ms.
    const auto sentAt = Clock::now();
    joiner.sendTo(relay.port(), "ping");
    uint16_t relayBack = 0;
    std::string got;
    for (int tries = 0; tries < 20 && got.empty(); ++tries) {
        got = host.receive(200, &relayBack);
        if (got.empty())
            joiner.sendTo(relay.port(), "ping"); // lost on the way: once more
    }
    ASSERT_EQ(got, "ping");
    EXPECT_GE(Clock::now() - sentAt, std::chrono::milliseconds(line.delayMs - line.jitterMs));
    std::string answer;
    for (int tries = 0; tries < 20 && answer.empty(); ++tries) {
        host.sendTo(relayBack, "pong");
        answer = joiner.receive(200);
    }
    EXPECT_EQ(answer, "pong");
    // 2000 more toward the host: about 5 % lost (100 on average; 60 to 140 is more than four standard
    // deviations either side, and the seed fixes the draws anyway).
    // They go fifty at a time, each batch once the last one is through, so no socket's buffer overflows.
    const int lostBefore = relay.lost();
    int arrived = 0;
    for (int sent = 0; sent < 2000;) {
        for (const int batchEnd = sent + 50; sent < batchEnd; ++sent)
            joiner.sendTo(relay.port(), std::to_string(sent));
        while (arrived + relay.lost() - lostBefore < sent && !host.receive(1000).empty())
            ++arrived;
    }
    const int lost = relay.lost() - lostBefore;
    EXPECT_GT(lost, 60);
    EXPECT_LT(lost, 140);
    EXPECT_EQ(arrived + lost, 2000);
}

} // namespace
