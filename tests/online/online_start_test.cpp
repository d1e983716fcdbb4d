// The start of an online match in this process, the other machine played by the test over loopback in a
// thread of its own: each side answers (the host the hello, the joiner the header) only once its
// computer's moves of the match's level are ready, never while they are still being found.
#include "app/online_start.h"

#include "files/options.h"
#include "files/settings.h"
#include "input/devices.h"
#include "input/keyboard.h"
#include "loopback_socket.h"
#include "map/tilemap.h"
#include "render/font.h"
#include "test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How many more turns the side under test is kept preparing once the answer could have come: each turn
// it looks at its link for 5 ms, so an answer it gave on hearing the other side would arrive in the
// first few.
constexpr int preparingTurns = 40;

// A UDP port of 127.0.0.1 that was free a moment ago.
uint16_t freePort() {
    return LoopbackSocket().port;
}

// A preparation that the test ends: it has more to do until `ready`, and counts the turns it is given.
struct HeldPreparation {
    std::atomic<bool> ready{false};
    std::atomic<int> turns{0};
    std::atomic<bool> levelTaken{false};
    std::string levelBytes; // what prepareFor was given, read once the start has ended
    MovePreparation preparation() {
        MovePreparation held;
        held.prepare = [this](Clock::time_point) {
            ++turns;
            return !ready;
        };
        held.prepareFor = [this](const std::string& bytes) {
            levelBytes = bytes;
            levelTaken = true;
        };
        return held;
    }
};

// The other machine's messages of one kind as they come, its link polled meanwhile.
template <typename Kind> bool heard(EnetLink& link, Kind* kept = nullptr) {
    link.poll(1);
    std::string datagram;
    bool got = false;
    while (link.receive(datagram))
        if (const DecodedMessage decoded = decodeMessage(datagram); decoded.message)
            if (const Kind* message = std::get_if<Kind>(&*decoded.message)) {
                got = true;
                if (kept)
                    *kept = *message;
            }
    return got;
}

// Escape for the start's waiting screen, so a start that never ends fails the test instead of stalling.
void pressEscape() {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&press);
}

class OnlineStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::copy(std::begin(playerKeys), std::end(playerKeys), keys_);
        std::copy(std::begin(playerPads), std::end(playerPads), pads_);
        openTestScreen();
        gameFont = fixtureFont(1);
        settings = Settings{};
        settings.language = 1;
        std::snprintf(settings.levelPath, sizeof settings.levelPath, "%s/data/maps/arena.map",
                      ZARBO_SOURCE_DIR);
        settings.image1 = 1;
        settings.image2 = 3;
        settings.killLimit = 3;
        settings.fps = 60;
        options = Options{};
        options.players[0].control = Control::computer;
    }
    void TearDown() override {
        SDL_FreeSurface(gameFont);
        gameFont = nullptr;
        settings = Settings{};
        options = Options{};
        std::copy(std::begin(keys_), std::end(keys_), playerKeys);
        std::copy(std::begin(pads_), std::end(pads_), playerPads);
    }

  private:
    KeyBinding keys_[2];
    int pads_[2];
};

TEST_F(OnlineStartTest, TheHostAnswersTheHelloOnlyOnceItsMovesAreReady) {
    HeldPreparation held;
    CommandLine line;
    line.online = OnlineRole::host;
    line.hostPort = freePort();
    bool answeredWhilePreparing = false;
    bool answered = false;
    std::atomic<bool> started{false};
    // Made here, so that ENet starts in this thread; the other one only polls it.
    std::string fault;
    const std::unique_ptr<EnetLink> link = EnetLink::connect({"127.0.0.1", line.hostPort}, fault);
    ASSERT_TRUE(link) << fault;
    std::thread joiner([&] {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (link->state() != LinkState::connected && Clock::now() < deadline)
            link->poll(1);
        link->send(encodeMessage(Hello{onlineProtocolVersion, ZARBO_VERSION, "Dravenka", 2}), true);
        const int until = held.turns + preparingTurns;
        while (held.turns < until && Clock::now() < deadline)
            answeredWhilePreparing = heard<MatchHeader>(*link) || answeredWhilePreparing;
        held.ready = true;
        while (!answeredWhilePreparing && !answered && Clock::now() < deadline)
            answered = heard<MatchHeader>(*link);
        if (!answered) {
            pressEscape();
            return;
        }
        // The link stays until the host has heard the accept and ended its start.
        link->send(encodeMessage(Accept{}), true);
        while (!started && Clock::now() < deadline)
            link->poll(1);
    });
    int status = -1;
    testing::internal::CaptureStdout();
    const std::optional<OnlineStart> start = startOnline(line, status, held.preparation());
    const std::string said = testing::internal::GetCapturedStdout();
    started = true;
    joiner.join();
    EXPECT_EQ(said.rfind("online waiting " + std::to_string(line.hostPort) + "\nonline connected ", 0), 0u)
        << said;
    EXPECT_FALSE(answeredWhilePreparing);
    EXPECT_TRUE(answered);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->localPlayer, 0);
    EXPECT_EQ(start->header.settings.name2, "Dravenka");
}

TEST_F(OnlineStartTest, TheJoinerAcceptsTheHeaderOnlyOnceItsMovesOfThatLevelAreReady) {
    HeldPreparation held;
    std::string fault;
    std::unique_ptr<EnetLink> hostLink = EnetLink::listen(0, fault);
    ASSERT_TRUE(hostLink) << fault;
    CommandLine line;
    line.online = OnlineRole::join;
    line.joinAddress = {"127.0.0.1", hostLink->port()};
    // The host's level is another than this machine's own: the moves must be of the host's.
    const std::optional<std::string> level = readMapFile(ZARBO_SOURCE_DIR "/data/maps/caves.map");
    ASSERT_TRUE(level);
    MatchHeader header;
    header.settings.name1 = "Koloredina";
    header.settings.name2 = "Dravenka";
    header.settings.levelPath = "maps/caves.map";
    header.settings.image1 = 1;
    header.settings.image2 = 2;
    header.settings.killLimit = 3;
    header.settings.fps = 60;
    header.levelBytes = *level;
    header.seed = 4321;
    bool acceptedWhilePreparing = false;
    bool accepted = false;
    std::atomic<bool> hostDone{false};
    std::thread host([&] {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!heard<Hello>(*hostLink) && Clock::now() < deadline) {
        }
        hostLink->send(encodeMessage(header), true);
        while (!held.levelTaken && Clock::now() < deadline)
            acceptedWhilePreparing = heard<Accept>(*hostLink) || acceptedWhilePreparing;
        const int until = held.turns + preparingTurns;
        while (held.turns < until && Clock::now() < deadline)
            acceptedWhilePreparing = heard<Accept>(*hostLink) || acceptedWhilePreparing;
        held.ready = true;
        while (!acceptedWhilePreparing && !accepted && Clock::now() < deadline)
            accepted = heard<Accept>(*hostLink);
        if (!accepted)
            pressEscape();
        hostDone = true;
    });
    int status = -1;
    testing::internal::CaptureStdout();
    const std::optional<OnlineStart> start = startOnline(line, status, held.preparation());
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(
        said.rfind("online connecting 127.0.0.1 " + std::to_string(hostLink->port()) + "\nonline connected ",
                   0),
        0u)
        << said;
    // The accept leaves this side at its link's next look, which the match would take.
    while (start && !hostDone)
        start->link->poll(1);
    host.join();
    EXPECT_FALSE(acceptedWhilePreparing);
    EXPECT_TRUE(accepted);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->localPlayer, 1);
    EXPECT_EQ(start->header.seed, 4321u);
    EXPECT_TRUE(held.levelBytes == *level);
}

} // namespace
