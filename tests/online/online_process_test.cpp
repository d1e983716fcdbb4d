// Two real games on this machine's loopback, host and joiner, through the tests' relay (60 ms each way,
// ± 20 ms, 5 % lost): a whole match between their computers, a joiner of another version, a host that
// vanishes, a third player, stray datagrams. Every datagram goes to 127.0.0.1 only.
#include "loopback_socket.h"
#include "online/enet_link.h"
#include "online/messages.h"
#include "replay/replay_file.h"
#include "test_support.h"
#include "udp_relay.h"
#include "zarbo_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

// A game folder of its own: the built game's assets linked in, its own settings.ini, replays/ its own.
class GameFolder : public ScratchFolder {
  public:
    GameFolder(const std::string& name, int killLimit) {
        for (const char* shared : {"seznam.dat", "gfx", "sfx", "maps"})
            fs::create_symlink(fs::path(GAME_DIR) / shared, path() / shared);
        write("settings.ini", "Name1 " + name +
                                  "\r\nImage1 2\r\nName2 nobody\r\nImage2 3\r\nLevel maps/arena.map\r\n" +
                                  "Zarbo " + std::to_string(killLimit) +
                                  "\r\nFPS 60\r\nSounds 1\r\nWindowed 1\r\n" + "Language 1\r\n");
    }
    // The one replay the game kept; none when it kept none or several.
    std::optional<Replay> replay() const {
        std::vector<fs::path> kept;
        if (fs::is_directory(path() / "replays"))
            for (const auto& entry : fs::directory_iterator(path() / "replays"))
                kept.push_back(entry.path());
        if (kept.size() != 1)
            return std::nullopt;
        return readReplayFile(kept[0].c_str()).replay;
    }
};

Launch online(std::vector<std::string> arguments) {
    Launch launch;
    launch.arguments = std::move(arguments);
    return launch;
}

// The port a host said it waits on, within `patience`; 0 when it said none.
uint16_t waitingPort(ZarboProcess& host, seconds patience = seconds(30)) {
    if (!host.waitForOutput("online waiting ", patience))
        return 0;
    const std::string out = host.output();
    const size_t at = out.find("online waiting ") + std::string("online waiting ").size();
    return static_cast<uint16_t>(std::stoi(out.substr(at)));
}

// Sends `count` datagrams of random bytes to the host's port on 127.0.0.1, a few at a time.
void sendStrayDatagrams(uint16_t port, int count, uint32_t seed) {
    const LoopbackSocket stray;
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        std::string bytes(1 + random() % 300, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        stray.sendTo(port, bytes);
        if (i % 20 == 19)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Both computers play to a kill limit of 3 through the relay while random datagrams hit the host's port
// and a third game tries to join (the match's length is chance: between two and five minutes here, its
// victory screen included): both end the match as over, on the same final score, with replays of
// the same commands, and the third is refused as busy.
TEST(OnlineProcessTest, TwoComputersPlayAWholeMatchThroughALossyRelay) {
    GameFolder hostFolder("Hostitel", 3);
    GameFolder joinerFolder("Host", 3);
    GameFolder thirdFolder("Treti", 3);
    ZarboProcess host(hostFolder, online({"--host", "0", "--computer", "1", "--level", "hard"}));
    const uint16_t port = waitingPort(host);
    ASSERT_NE(port, 0) << host.output() << host.errors();
    UdpRelay relay(port, RelayLine{});
    ASSERT_NE(relay.port(), 0);
    ZarboProcess joiner(joinerFolder, online({"--join", "127.0.0.1:" + std::to_string(relay.port()),
                                              "--computer", "1", "--level", "hard"}));
    ASSERT_TRUE(joiner.waitForOutput("online connected ")) << joiner.output() << joiner.errors();
    ASSERT_TRUE(host.waitForOutput("online connected ")) << host.output() << host.errors();

    ZarboProcess third(thirdFolder, online({"--join", "127.0.0.1:" + std::to_string(port)}));
    sendStrayDatagrams(port, 3000, 5);
    const Outcome thirdEnd = third.finish(seconds(30));
    EXPECT_EQ(thirdEnd.status, 1) << thirdEnd.errors;
    EXPECT_NE(third.output().find("online refused busy\n"), std::string::npos) << third.output();

    const Outcome joinerEnd = joiner.finish(seconds(540));
    const Outcome hostEnd = host.finish(seconds(30));
    EXPECT_EQ(hostEnd.status, 0) << hostEnd.errors;
    EXPECT_EQ(joinerEnd.status, 0) << joinerEnd.errors;
    EXPECT_NE(host.output().find("online ended over\n"), std::string::npos) << host.output();
    EXPECT_NE(joiner.output().find("online ended over\n"), std::string::npos) << joiner.output();
    EXPECT_NE(joiner.output().find("online rtt "), std::string::npos) << joiner.output();

    const std::optional<Replay> hosts = hostFolder.replay();
    const std::optional<Replay> joiners = joinerFolder.replay();
    ASSERT_TRUE(hosts && joiners);
    EXPECT_EQ(hosts->settings.name1, "Hostitel");
    EXPECT_EQ(hosts->settings.name2, "Host");
    EXPECT_EQ(joiners->settings.name1, "Hostitel");
    EXPECT_EQ(joiners->settings.name2, "Host");
    EXPECT_EQ(hosts->seed, joiners->seed);
    EXPECT_EQ(hosts->levelBytes, joiners->levelBytes);
    EXPECT_GT(hosts->commands[0].size(), 600u);
    EXPECT_TRUE(hosts->commands[0] == joiners->commands[0]);
    EXPECT_TRUE(hosts->commands[1] == joiners->commands[1]);
    EXPECT_EQ(std::max(hosts->score1, hosts->score2), 3);
    EXPECT_EQ(hosts->score1, joiners->score1);
    EXPECT_EQ(hosts->score2, joiners->score2);
    EXPECT_GT(relay.lost(), 0);
}

// A raw client claiming another protocol version is refused by the host, which says whose version it
// was and ends with status 1; the client hears the host's version.
TEST(OnlineProcessTest, AJoinerOfAnotherVersionIsRefused) {
    GameFolder hostFolder("Hostitel", 3);
    ZarboProcess host(hostFolder, online({"--host", "0"}));
    const uint16_t port = waitingPort(host);
    ASSERT_NE(port, 0) << host.output() << host.errors();
    std::string fault;
    std::unique_ptr<EnetLink> client = EnetLink::connect({"127.0.0.1", port}, fault);
    ASSERT_TRUE(client) << fault;
    const auto deadline = Clock::now() + seconds(10);
    while (client->state() != LinkState::connected && Clock::now() < deadline)
        client->poll(10);
    ASSERT_EQ(client->state(), LinkState::connected);
    client->send(encodeMessage(Hello{onlineProtocolVersion + 1, "9.9.9", "Cizinec", 1}), true);
    std::optional<Bye> bye;
    std::string datagram;
    while (!bye && Clock::now() < deadline) {
        client->poll(10);
        while (client->receive(datagram))
            if (const DecodedMessage decoded = decodeMessage(datagram); decoded.message)
                if (const Bye* got = std::get_if<Bye>(&*decoded.message))
                    bye = *got;
    }
    ASSERT_TRUE(bye);
    EXPECT_EQ(bye->reason, ByeReason::version);
    EXPECT_EQ(bye->details, ZARBO_VERSION);
    const Outcome end = host.finish(seconds(10));
    EXPECT_EQ(end.status, 1);
    EXPECT_NE(host.output().find("online refused version 9.9.9\n"), std::string::npos) << host.output();
    EXPECT_NE(end.errors.find("version 9.9.9"), std::string::npos) << end.errors;
}

// A client that connects and says nothing is let go after the handshake's 10 s, and the host waits
// for another joiner.
TEST(OnlineProcessTest, AJoinerThatSaysNothingIsLetGo) {
    GameFolder hostFolder("Hostitel", 3);
    ZarboProcess host(hostFolder, online({"--host", "0"}));
    const uint16_t port = waitingPort(host);
    ASSERT_NE(port, 0) << host.output() << host.errors();
    std::string fault;
    std::unique_ptr<EnetLink> client = EnetLink::connect({"127.0.0.1", port}, fault);
    ASSERT_TRUE(client) << fault;
    const auto deadline = Clock::now() + seconds(20);
    while (client->state() != LinkState::lost && Clock::now() < deadline)
        client->poll(10);
    EXPECT_EQ(client->state(), LinkState::lost);
    const std::string waiting = "online waiting " + std::to_string(port) + "\n";
    EXPECT_EQ(host.output(), waiting + waiting);
    host.signal(SIGTERM);
    EXPECT_EQ(host.finish(seconds(10)).status, 0);
}

// Where no match can start, the game says why on its status line and ends with status 1: an IPv6
// address, a port already in use, a host that never answers (a socket on 127.0.0.1 that reads nothing).
TEST(OnlineProcessTest, WithoutAConnectionItSaysWhyAndEndsWithOne) {
    const LoopbackSocket mute;
    ASSERT_TRUE(mute.bound);
    const std::string taken = std::to_string(mute.port);
    const struct {
        std::vector<std::string> arguments;
        std::string line;
        std::string message;
    } cases[] = {
        {{"--join", "[::1]:4000"}, "online failed address ::1\n", "IPv4 only"},
        {{"--host", taken}, "online failed port " + taken + "\n", "UDP port " + taken},
        {{"--join", "127.0.0.1:" + taken},
         "online connecting 127.0.0.1 " + taken + "\nonline failed unreachable\n",
         "no answer from 127.0.0.1 " + taken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        GameFolder folder("Hostitel", 3);
        ZarboProcess game(folder, online(c.arguments));
        const Outcome end = game.finish(seconds(30));
        EXPECT_EQ(end.status, 1);
        EXPECT_EQ(game.output(), c.line);
        EXPECT_NE(end.errors.find(c.message), std::string::npos) << end.errors;
    }
}

// The host killed half-way: the joiner says the peer is lost, keeps its replay and ends with status 0
// within 10 s.
TEST(OnlineProcessTest, AHostKilledHalfWayLeavesTheJoinerWithItsReplay) {
    GameFolder hostFolder("Hostitel", 50);
    GameFolder joinerFolder("Host", 50);
    ZarboProcess host(hostFolder, online({"--host", "0", "--computer", "1"}));
    const uint16_t port = waitingPort(host);
    ASSERT_NE(port, 0) << host.output() << host.errors();
    UdpRelay relay(port, RelayLine{});
    ZarboProcess joiner(joinerFolder,
                        online({"--join", "127.0.0.1:" + std::to_string(relay.port()), "--computer", "1"}));
    ASSERT_TRUE(joiner.waitForOutput("online connected ")) << joiner.output() << joiner.errors();
    // A few seconds of play, then the host is gone without a word.
    ASSERT_TRUE(joiner.waitForOutput("online rtt ", seconds(30)));
    std::this_thread::sleep_for(seconds(2));
    host.signal(SIGKILL);
    const auto killedAt = Clock::now();
    const Outcome end = joiner.finish(seconds(20));
    EXPECT_LT(Clock::now() - killedAt, seconds(10));
    EXPECT_EQ(end.status, 0) << end.errors;
    EXPECT_NE(joiner.output().find("online ended peer-lost"), std::string::npos) << joiner.output();
    EXPECT_NE(end.errors.find("other player"), std::string::npos) << end.errors;
    const std::optional<Replay> kept = joinerFolder.replay();
    ASSERT_TRUE(kept);
    EXPECT_GT(kept->commands[0].size(), 60u);
}

} // namespace
