// The handshake over an in-memory link: the header reaches the joiner with its own name and picture in
// it, other versions are refused on both sides, and stray or early datagrams move nothing.
#include "online/handshake.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// One end of a link whose datagrams all arrive, in order, in the other end's queue.
class QueueLink : public Link {
  public:
    // Hands the datagram straight to the other end's queue, so it can be read at once without any
    // polling. The flag for reliable sending is ignored, since nothing is lost or reordered here.
    // `peer` must be set before the first send.
    void send(const std::string& datagram, bool) override { peer->waiting.push_back(datagram); }
    bool receive(std::string& datagram) override {
        // An empty queue leaves `datagram` as it was; only the return value tells the caller that
        // nothing came.
        if (waiting.empty())
            return false;
        datagram = waiting.front();
        waiting.pop_front();
        return true;
    }
    // Not owned, and null until LinkPair joins the two ends.
    QueueLink* peer = nullptr;
    std::deque<std::string> waiting;
};

// Each end points at the other member of the same object, so a pair is built and used in place:
// the ends of a copy would still point into the original.
struct LinkPair {
    LinkPair() {
        host.peer = &joiner;
        joiner.peer = &host;
    }
    QueueLink host;
    QueueLink joiner;
};

// The second player's name is a placeholder that the joiner's hello has to replace. Every call
// builds an equal header, so a test can call it again to get the expected level bytes.
MatchHeader hostsMatch() {
    MatchHeader header;
    header.settings.name1 = "Koloredina";
    header.settings.image1 = 3;
    header.settings.name2 = "not yet known";
    header.settings.levelPath = "maps/arena.map";
    header.settings.killLimit = 3;
    header.settings.fps = 60;
    header.optionsText = "control1=computer\n";
    // Filler rather than a real map: the test only compares these bytes after the trip.
    header.levelBytes = std::string(mapFileLeastBytes, '\x01');
    header.seed = 123456;
    return header;
}

Hello joinersHello() {
    return Hello{onlineProtocolVersion, "1.1.0", "Dravenka", 2};
}

TEST(HandshakeTest, TheJoinerGetsTheHostsMatchWithItsOwnNameAndPicture) {
    LinkPair link;
    HostHandshake host(link.host, hostsMatch(), "1.1.0");
    // A datagram that is no message, and an accept before any hello, change nothing.
    link.host.waiting.push_back("garbage");
    link.host.waiting.push_back(encodeMessage(Accept{}));
    host.step();
    EXPECT_EQ(host.stage(), HandshakeStage::talking);
    EXPECT_TRUE(link.joiner.waiting.empty());

    // The constructor already sends the hello, so the joiner's own first step finds an empty queue
    // and it stays at talking.
    JoinHandshake joiner(link.joiner, joinersHello());
    joiner.step();
    EXPECT_EQ(joiner.stage(), HandshakeStage::talking);
    // The host reads the hello and queues its header; only then does the joiner's next step have
    // something to read.
    host.step();
    joiner.step();
    ASSERT_EQ(joiner.stage(), HandshakeStage::header);
    const MatchHeader& got = joiner.header();
    EXPECT_EQ(got.settings.name1, "Koloredina");
    EXPECT_EQ(got.settings.image1, 3);
    // Name and picture 2 come from the hello, "Dravenka" and 2, in place of "not yet known".
    EXPECT_EQ(got.settings.name2, "Dravenka");
    EXPECT_EQ(got.settings.image2, 2);
    EXPECT_EQ(got.settings.levelPath, "maps/arena.map");
    EXPECT_EQ(got.settings.killLimit, 3);
    EXPECT_EQ(got.levelBytes, hostsMatch().levelBytes);
    EXPECT_EQ(got.seed, 123456u);
    // The host fills in its own copy too, so both sides hold the same settings. Having sent the
    // header is not enough to be ready: it goes on talking until an accept arrives.
    EXPECT_EQ(host.header().settings.name2, "Dravenka");
    EXPECT_EQ(host.stage(), HandshakeStage::talking);

    // A second hello gets no second header.
    link.host.waiting.push_back(encodeMessage(joinersHello()));
    host.step();
    EXPECT_TRUE(link.joiner.waiting.empty());
    // accept() moves the joiner to ready without another step, while the host learns of it by
    // reading the message in its own step.
    joiner.accept();
    host.step();
    EXPECT_EQ(joiner.stage(), HandshakeStage::ready);
    EXPECT_EQ(host.stage(), HandshakeStage::ready);
}

TEST(HandshakeTest, AnotherVersionIsRefusedOnBothSides) {
    // One differing field is enough to be refused: the first row differs only in protocol, the
    // second only in game version.
    const struct {
        const char* what;
        uint32_t protocol;
        const char* gameVersion;
    } cases[] = {{"another protocol", onlineProtocolVersion + 1, "1.1.0"},
                 {"another game", onlineProtocolVersion, "1.1.1"},
                 {"both", 0, "0.9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinkPair link;
        HostHandshake host(link.host, hostsMatch(), "1.1.0");
        Hello hello = joinersHello();
        hello.protocol = c.protocol;
        hello.gameVersion = c.gameVersion;
        JoinHandshake joiner(link.joiner, hello);
        // The host has to step first: its refusal is what the joiner then reads. The other way
        // round the joiner would find nothing and still be talking.
        host.step();
        joiner.step();
        ASSERT_EQ(host.stage(), HandshakeStage::refused);
        EXPECT_EQ(host.refusal().reason, ByeReason::version);
        // Both sides end as refused with the same reason; refusedByPeer() tells them apart, false
        // on the side that refused and true on the side that was told.
        EXPECT_FALSE(host.refusedByPeer());
        EXPECT_EQ(host.peerVersion(), c.gameVersion);
        ASSERT_EQ(joiner.stage(), HandshakeStage::refused);
        EXPECT_EQ(joiner.refusal().reason, ByeReason::version);
        EXPECT_TRUE(joiner.refusedByPeer());
        EXPECT_EQ(joiner.peerVersion(), "1.1.0");
    }
}

TEST(HandshakeTest, AHeaderTheJoinerCannotUseIsRefusedToTheHost) {
    LinkPair link;
    HostHandshake host(link.host, hostsMatch(), "1.1.0");
    JoinHandshake joiner(link.joiner, joinersHello());
    host.step();
    joiner.step();
    ASSERT_EQ(joiner.stage(), HandshakeStage::header);
    // The host has sent its header and is waiting for an accept, so this covers a refusal arriving
    // in its place, with the joiner's reason kept.
    joiner.refuse(ByeReason::level, "");
    host.step();
    EXPECT_EQ(host.stage(), HandshakeStage::refused);
    EXPECT_EQ(host.refusal().reason, ByeReason::level);
    EXPECT_TRUE(host.refusedByPeer());
}

} // namespace
