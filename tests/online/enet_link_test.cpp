// The ENet link between two sides in this process, on this machine's loopback only: connecting, both
// channels, a second joiner refused, a silent peer lost, stray datagrams dropped.
#include "online/enet_link.h"

#include "loopback_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Polls the links until `done` holds or `seconds` have passed; whether it held.
bool pollUntil(std::initializer_list<EnetLink*> links, const std::function<bool()>& done, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        for (EnetLink* link : links)
            link->poll(1);
    }
    return true;
}

// A host on a free port and a joiner connected to it through 127.0.0.1.
struct LinkedPair {
    explicit LinkedPair(uint32_t lostAfterMs = defaultLostAfterMs) {
        std::string fault;
        host = EnetLink::listen(0, fault, lostAfterMs);
        EXPECT_TRUE(host) << fault;
        if (!host)
            return;
        joiner = EnetLink::connect({"127.0.0.1", host->port()}, fault, lostAfterMs);
        EXPECT_TRUE(joiner) << fault;
        if (joiner) {
            EXPECT_TRUE(pollUntil(
                {host.get(), joiner.get()}, [&] { return connected(); }, 5));
        }
    }
    bool connected() const {
        return host->state() == LinkState::connected && joiner->state() == LinkState::connected;
    }
    std::unique_ptr<EnetLink> host;
    std::unique_ptr<EnetLink> joiner;
};

// Everything `to` has received until `count` datagrams came or two seconds passed.
std::vector<std::string> receiveSome(EnetLink& to, EnetLink& from, size_t count) {
    std::vector<std::string> got;
    pollUntil(
        {&to, &from},
        [&] {
            std::string datagram;
            while (to.receive(datagram))
                got.push_back(datagram);
            return got.size() >= count;
        },
        2);
    return got;
}

TEST(EnetLinkTest, DatagramsGoBothWaysOnBothChannels) {
    LinkedPair pair;
    ASSERT_TRUE(pair.connected());
    // Bytes of every value, a zero among them, and a datagram larger than one UDP packet.
    std::string large(3000, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7);
    const std::string reliable[] = {std::string("a\0b", 3), large, "third"};
    for (const std::string& datagram : reliable)
        pair.host->send(datagram, true);
    EXPECT_EQ(receiveSome(*pair.joiner, *pair.host, 3), std::vector<std::string>(reliable, reliable + 3));
    pair.joiner->send("unsequenced", false);
    EXPECT_EQ(receiveSome(*pair.host, *pair.joiner, 1), std::vector<std::string>{"unsequenced"});
    // ENet measures the round trip from its acknowledgements: on the loopback it is far below the
    // 500 ms it assumes before the first one.
    EXPECT_TRUE(pollUntil(
        {pair.host.get(), pair.joiner.get()}, [&] { return pair.joiner->roundTrip() < 100; }, 5))
        << pair.joiner->roundTrip();
}

TEST(EnetLinkTest, ASecondJoinerIsRefusedAsBusyAndTheFirstPlaysOn) {
    LinkedPair pair;
    ASSERT_TRUE(pair.connected());
    std::string fault;
    std::unique_ptr<EnetLink> second = EnetLink::connect({"127.0.0.1", pair.host->port()}, fault);
    ASSERT_TRUE(second) << fault;
    // The second hears of its connection before the host does, and talks at once: none of what it says
    // may reach the host's reader.
    bool spoke = false;
    EXPECT_TRUE(pollUntil(
        {pair.host.get(), pair.joiner.get(), second.get()},
        [&] {
            if (!spoke && second->state() == LinkState::connected) {
                second->send("intruder", true);
                second->send("intruder", false);
                second->poll(0);
                spoke = true;
            }
            return second->state() == LinkState::busy;
        },
        5))
        << static_cast<int>(second->state());
    EXPECT_TRUE(spoke);
    EXPECT_TRUE(pair.connected());
    pair.joiner->send("still here", true);
    EXPECT_EQ(receiveSome(*pair.host, *pair.joiner, 1), std::vector<std::string>{"still here"});
}

// A quiet link stays up on ENet's own pings; a peer that stops answering is lost after the silence
// allowed, and one that closes is lost at once.
TEST(EnetLinkTest, APeerIsLostWhenItFallsSilentOrLeaves) {
    constexpr uint32_t lostAfterMs = 1000;
    {
        SCOPED_TRACE("quiet, then silent");
        LinkedPair pair(lostAfterMs);
        ASSERT_TRUE(pair.connected());
        EXPECT_FALSE(pollUntil(
            {pair.host.get(), pair.joiner.get()}, [&] { return !pair.connected(); }, 2.5));
        // The host no longer reads its socket, so nothing the joiner sends is answered.
        const auto silentFrom = Clock::now();
        EXPECT_TRUE(pollUntil(
            {pair.joiner.get()}, [&] { return pair.joiner->state() == LinkState::lost; }, 5));
        EXPECT_GE(Clock::now() - silentFrom, std::chrono::milliseconds(lostAfterMs));
    }
    {
        SCOPED_TRACE("closed");
        LinkedPair pair(lostAfterMs);
        ASSERT_TRUE(pair.connected());
        pair.host->close(500);
        EXPECT_EQ(pair.host->state(), LinkState::closed);
        EXPECT_TRUE(pollUntil(
            {pair.joiner.get()}, [&] { return pair.joiner->state() == LinkState::lost; }, 0.5));
    }
}

// A port where a socket takes datagrams and never answers: the joiner gives up after connectTimeoutMs.
TEST(EnetLinkTest, AHostThatNeverAnswersIsUnreachable) {
    const LoopbackSocket mute;
    ASSERT_TRUE(mute.bound);
    std::string fault;
    std::unique_ptr<EnetLink> joiner = EnetLink::connect({"127.0.0.1", mute.port}, fault);
    ASSERT_TRUE(joiner) << fault;
    const auto start = Clock::now();
    EXPECT_TRUE(pollUntil(
        {joiner.get()}, [&] { return joiner->state() == LinkState::unreachable; }, 15));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(connectTimeoutMs - 100));
}

TEST(EnetLinkTest, AnIpv6AddressIsRefusedBeforeAnythingIsSent) {
    for (const char* address : {"::1", "fe80::1"}) {
        std::string fault;
        EXPECT_FALSE(EnetLink::connect({address, defaultOnlinePort}, fault)) << address;
        EXPECT_NE(fault.find("IPv4 only"), std::string::npos) << fault;
    }
}

TEST(EnetLinkTest, APortInUseCannotBeListenedOn) {
    std::string fault;
    std::unique_ptr<EnetLink> first = EnetLink::listen(0, fault);
    ASSERT_TRUE(first) << fault;
    EXPECT_FALSE(EnetLink::listen(first->port(), fault));
    EXPECT_NE(fault.find(std::to_string(first->port())), std::string::npos) << fault;
}

// Random datagrams from a third socket to the host's port, some with ENet's peer-less connect header:
// none of them reaches the host's reader, and the link between the two plays on.
TEST(EnetLinkTest, StrayDatagramsAreDropped) {
    LinkedPair pair;
    ASSERT_TRUE(pair.connected());
    const LoopbackSocket stray;
    ASSERT_GE(stray.number, 0);
    std::mt19937 random(1);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(1 + random() % 200, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        if (i % 2 == 0) {
            bytes[0] = static_cast<char>(0x0F | (bytes[0] & 0xF0)); // peer 0xFFF: the header of a connect
            bytes[1] = static_cast<char>(0xFF);
        }
        stray.sendTo(pair.host->port(), bytes);
        if (i % 100 == 0) {
            pair.host->poll(0);
            pair.joiner->poll(0);
        }
    }
    pair.joiner->send("after", true);
    EXPECT_EQ(receiveSome(*pair.host, *pair.joiner, 1), std::vector<std::string>{"after"});
    EXPECT_TRUE(pair.connected());
}

} // namespace
