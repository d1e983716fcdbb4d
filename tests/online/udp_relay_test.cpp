// The tests' loopback relay: datagrams pass both ways, late by at least the delay less the jitter, and
// the share lost is the one asked for.
#include "udp_relay.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A UDP socket on 127.0.0.1 with a port of its own.
struct LoopbackSocket {
    LoopbackSocket() : number(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in address = at(0);
        socklen_t size = sizeof address;
        bind(number, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        getsockname(number, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { close(number); }
    static sockaddr_in at(uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    void sendTo(uint16_t to, const std::string& bytes) const {
        const sockaddr_in address = at(to);
        sendto(number, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address),
               sizeof address);
    }
    // The next datagram within `ms`, and whom it came from; empty when none came.
    std::string receive(int ms, uint16_t* from = nullptr) const {
        pollfd waiting{number, POLLIN, 0};
        if (poll(&waiting, 1, ms) <= 0)
            return "";
        char buffer[2048];
        sockaddr_in sender{};
        socklen_t size = sizeof sender;
        const ssize_t length =
            recvfrom(number, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &size);
        if (from)
            *from = ntohs(sender.sin_port);
        return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : "";
    }
    int number;
    uint16_t port = 0;
};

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
