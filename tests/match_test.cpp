// The match loop on a small level: its start sound, when items regrow, and what ends it.
#include "match/match.h"

#include "app/live_match.h"
#include "entities/entity.h"
#include "files/options.h"
#include "files/settings.h"
#include "input/keyboard.h"
#include "map/tilemap.h"
#include "match/pacing.h"
#include "platform/assets.h"
#include "players/player.h"
#include "render/font.h"
#include "replay/recorder.h"
#include "replay/replay_file.h"
#include "screens/victory.h"
#include "test_support.h"
#include "world_fixture.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A level with nothing in it but an empty item source at (3, 5) that grows the blow weapon.
std::string levelWithEmptySource() {
    // The file is 4608 bytes and the attributes start at byte 3072, two bytes for each cell.
    // Column 3 of row 5 therefore lies 2 * (5 * mapColumns + 3) bytes further on, and only the
    // first byte of its pair is set.
    std::string bytes(4608, '\0');
    bytes[3072 + 2 * (5 * mapColumns + 3)] = static_cast<char>(attrFirstSource);
    return bytes;
}

class MatchTest : public ::testing::Test {
  protected:
    // The settings, the world, the frame counter and the key state are globals shared by the whole
    // test program, so each test puts them back to a known start here, whatever ran before it.
    void SetUp() override {
        openTestScreen();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_U8, 1, 1024), 0) << Mix_GetError();
        folder.write("level.map", levelWithEmptySource());
        // Mix_Playing turns false once a chunk runs out, so the sound must still be running when a
        // test asks for it.
        folder.write("long.wav", silentWav(60000));
        // A different sound in every slot, so a sound from the wrong slot shows.
        for (int slot = 0; slot < soundSlotCount; ++slot)
            sounds[slot] = Mix_LoadWAV((folder / "long.wav").c_str());
        settings = Settings{};
        std::strcpy(settings.levelPath, (folder / "level.map").c_str());
        settings.fps = 1000;
        // A limit of 0 ends a match at 0:0 in its first frame, so tests that play on need a
        // positive limit that their scores stay below.
        settings.killLimit = 50;
        frameCounter = 0;
        resetKeyboard();
        clearWorld();
    }
    void TearDown() override {
        clearWorld();
        // SDL_GetKeyState hands out SDL's own array, so a key that a test set there stays held
        // until it is cleared by hand.
        SDL_GetKeyState(nullptr)[keyEscape] = 0;
        // The channels stop before the assets go, so that no channel is still mixing a chunk when
        // it is freed; the mixer closes last.
        Mix_HaltChannel(-1);
        freeLoadedAssets();
        Mix_CloseAudio();
    }
    // Holds Escape down as a fresh press: its key-down waits in the queue and SDL's state shows it held.
    static void pressEscape() {
        SDL_Event press{};
        press.type = press.key.type = SDL_KEYDOWN;
        press.key.keysym.sym = SDLK_ESCAPE;
        // A failed assertion returns from this helper only: the calling test is marked as failed
        // but runs on.
        ASSERT_EQ(SDL_PushEvent(&press), 0);
        SDL_GetKeyState(nullptr)[keyEscape] = 1;
    }
    ScratchFolder folder;
};

TEST_F(MatchTest, TheMatchStartsWithSoundThreeOnChannelOne) {
    startMatch();
    // Mix_GetChunk still names a channel's last chunk after it has stopped, so it takes both
    // checks to show that sound three is playing now.
    EXPECT_TRUE(Mix_Playing(1));
    EXPECT_EQ(Mix_GetChunk(1), sounds[3]);
    for (int channel : {0, 2, 3, 4})
        EXPECT_FALSE(Mix_Playing(channel)) << "channel " << channel;
}

TEST_F(MatchTest, ItemsRegrowOnTheFirstFrameAndOnEveryTwentyFifthAfter) {
    // A fresh empty source fills on its second regrowth pass: frames 0 and 25 of the match.
    startMatch();
    // These calls play frames 0 to 24, and only frame 0 brings a pass. The counter then reads 25,
    // but the pass that belongs to 25 runs inside the next call.
    for (int frame = 0; frame < 25; ++frame)
        ASSERT_TRUE(playMatchFrame());
    EXPECT_EQ(itemAt(3, 5), 0) << "one pass after 25 frames";
    EXPECT_EQ(frameCounter, 25);
    ASSERT_TRUE(playMatchFrame());
    EXPECT_EQ(itemAt(3, 5), itemBlow) << "the second pass came with the 26th frame";
}

TEST_F(MatchTest, EscapeHeldEndsTheMatchAtTheEndOfTheFrame) {
    startMatch();
    // One frame without Escape shows that the match goes on by itself, so the false below comes
    // from the key.
    ASSERT_TRUE(playMatchFrame());
    pressEscape();
    EXPECT_FALSE(playMatchFrame());
    EXPECT_EQ(frameCounter, 2) << "the frame in which Escape is seen still runs to its end";
}

TEST_F(MatchTest, AScoreAtTheKillLimitEndsTheMatch) {
    // Either player's score ends the match once it is equal to or above the limit; the scores are
    // not added up, so 1:1 goes on under a limit of 2. Limits of 0 and -3 are already met by a
    // score of 0.
    struct Case {
        int killLimit, score1, score2;
        bool goesOn;
    } cases[] = {{0, 0, 0, false}, {1, 1, 0, false},  {2, 0, 2, false},
                 {2, 1, 1, true},  {-3, 0, 0, false}, {3, 2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kill limit " + std::to_string(c.killLimit));
        clearWorld();
        settings.killLimit = c.killLimit;
        startMatch();
        ASSERT_EQ(playerCount, 2);
        players[0]->score = c.score1;
        players[1]->score = c.score2;
        EXPECT_EQ(playMatchFrame(), c.goesOn);
    }
}

// The victory map: a floor along row 20 with spawn points at columns 5, 17 and 26 of row 19.
const std::vector<std::string> victoryMap = rowsFrom(19, {
                                                             ".....s...........s........s.....",
                                                             "################################",
                                                         });

class VictoryTest : public MatchTest {
  protected:
    void SetUp() override {
        // The base goes first because it resets the settings: names and a frame rate set before it
        // would be lost.
        MatchTest::SetUp();
        folder.write("maps/win1", textLevelFile(victoryMap));
        std::strcpy(settings.name1, "Koloredina");
        std::strcpy(settings.name2, "Dravenka");
        settings.fps = 100000; // no waiting between frames
        startMatch();
    }
    static double spawnX(int n) { return cellX(n == 0 ? 5 : n == 1 ? 17 : 26); }
};

// The winner goes to spawn point 0 and the loser to 1, while in a draw both stand on 1. Languages
// 1 and 2 both give the English line, a win may come with negative scores (-1 against -2), and an
// empty name leaves its two spaces side by side.
TEST_F(VictoryTest, TheWinnerStandsOnTheFirstSpawnPointUnderAHeadlineInTheChosenLanguage) {
    struct Case {
        int score1, score2, language;
        const char* name1;
        std::string headline;
        int spawn1, spawn2;
    } cases[] = {
        {2, 1, 0, "Koloredina",
         "Hr\xE1\xE8 Koloredina zv\xEDt\xEC"
         "zil !!!",
         0, 1},
        {1, 3, 1, "Koloredina", "Dravenka is winner !!!", 1, 0},
        {0, 5, 2, "Koloredina", "Dravenka is winner !!!", 1, 0},
        {4, 4, 0, "Koloredina", "Nerozhodn\xEC", 1, 1},
        {0, 0, 1, "Koloredina", "Uncertainly", 1, 1},
        {-1, -2, 0, "",
         "Hr\xE1\xE8  zv\xEDt\xEC"
         "zil !!!",
         0, 1},
    };
    // The victory screen looks for maps/win1 relative to the current directory, so the scratch
    // folder must be current before the screen starts.
    CurrentDirectory here(folder.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headline);
        settings.language = c.language;
        std::strcpy(settings.name1, c.name1);
        players[0]->score = c.score1;
        players[1]->score = c.score2;
        // However the match left them: one waiting out its death, the other hurt.
        players[0]->respawnTimer = 57;
        players[0]->health = 43;
        players[1]->health = 12;
        // Any value but 0 will do here: it lets the check below tell a reset counter from one that
        // was never touched.
        frameCounter = 99;
        startVictoryScreen();
        EXPECT_EQ(victoryHeadline(), c.headline);
        EXPECT_EQ(players[0]->x, spawnX(c.spawn1));
        EXPECT_EQ(players[1]->x, spawnX(c.spawn2));
        EXPECT_EQ(players[0]->y, cellY(19));
        for (Player* player : {players[0], players[1]}) {
            EXPECT_EQ(player->respawnTimer, 0);
            EXPECT_EQ(player->health, 100);
        }
        EXPECT_EQ(frameCounter, 0);
        EXPECT_EQ(Mix_GetChunk(1), sounds[3]);
    }
}

TEST_F(VictoryTest, TheScreenShowsItsTwoLinesCentredAndEndsAfterTwoThousandFrames) {
    CurrentDirectory here(folder.path());
    gameFont = fixtureFont(1);
    settings.language = 1;
    startVictoryScreen();
    // Counts the calls that returned true, the one just below included. The call that returns
    // false plays a frame too, hence the + 1: 1999 and 1 make 2000.
    int frames = 1;
    ASSERT_TRUE(playVictoryFrame());
    // "Uncertainly" starts at 320 - (939 * 11) / 188 = 266, "press escape" at 320 - (939 * 12) / 188 = 261.
    // The glyph cells of the headline span rows 50 to 69: their keyed top row shows the scene.
    EXPECT_EQ(screenPixel(267, 50), screenValue(0, 0, 0));
    // Each glyph of the fixture font has its own value, counted from '!' as 1, so a wrong letter
    // would show: 'U' is 85 and '!' is 33, which gives 53 here, and 'p' gives 80 below.
    EXPECT_EQ(screenPixel(267, 51), screenValue(1 + 'U' - '!'));
    EXPECT_EQ(screenPixel(267, 69), screenValue(1 + 'U' - '!'));
    EXPECT_EQ(screenPixel(267, 70), screenValue(0, 0, 0));
    EXPECT_EQ(screenPixel(266, 51), screenValue(0, 0, 0)) << "the keyed frame of the glyph shows the scene";
    EXPECT_EQ(screenPixel(262, 461), screenValue(1 + 'p' - '!'));
    while (playVictoryFrame())
        ++frames;
    EXPECT_EQ(frames + 1, 2000);
    EXPECT_EQ(frameCounter, 2000);
    SDL_FreeSurface(gameFont);
    gameFont = nullptr;
}

TEST_F(VictoryTest, EscapeHeldFromTheMatchMustBePressedAgain) {
    CurrentDirectory here(folder.path());
    pressEscape();
    // Draining takes the key-down out of the queue but leaves the key held in SDL's state, just as
    // a match ended by Escape leaves it. Only the second press brings the screen a new key-down.
    drainEvents();
    startVictoryScreen();
    EXPECT_TRUE(playVictoryFrame()) << "the Escape that ended the match does not end the screen";
    pressEscape();
    EXPECT_FALSE(playVictoryFrame());
    EXPECT_EQ(frameCounter, 2);
}

TEST_F(VictoryTest, APlayerWhoDiesOnTheScreenStaysOutOfIt) {
    CurrentDirectory here(folder.path());
    startVictoryScreen();
    // This has to follow the start of the screen, which sets both players' timers back to 0.
    players[1]->respawnTimer = 100;
    const double x = players[1]->x;
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(playVictoryFrame());
    EXPECT_EQ(players[1]->respawnTimer, 100) << "no countdown: the player is not updated";
    EXPECT_EQ(players[1]->x, x);
}

TEST_F(VictoryTest, TheMatchIsKeptInReplaysFromItsFirstFrameToTheEndOfTheVictoryScreen) {
    CurrentDirectory here(folder.path());
    // The modes checked below depend on the umask: with 022 a file asked for with 0666 becomes
    // 0644 and a folder asked for with 0777 becomes 0755.
    const mode_t umaskBefore = umask(022);
    // The fixture has already started a match. This one begins anew, with the seed, the settings
    // and the options in place that the replay must carry.
    clearWorld();
    matchSeed = 0xC0FFEEu;
    settings.image2 = 2;
    options = Options{};
    options.players[1].control = Control::computer;
    startMatch();
    // The two helpers feed different inputs: running is read from SDL's held keys, firing from the
    // key-downs in the queue. That is why Tab needs no held state and goes on firing in frame 6
    // without a second event.
    const auto holdKey = [](SDLKey key, bool held) { SDL_GetKeyState(nullptr)[key] = held; };
    const auto pressKey = [](SDLKey key) {
        SDL_Event press{};
        press.type = press.key.type = SDL_KEYDOWN;
        press.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&press), 0);
    };
    // Frames 0-2 idle, 3-6 player 1 runs right, from frame 5 on Tab's key-down fires until Escape's.
    for (int frame = 0; frame < 7; ++frame) {
        holdKey(SDLK_d, frame >= 3);
        if (frame == 5)
            pressKey(SDLK_TAB);
        ASSERT_TRUE(playMatchFrame());
    }
    // D is let go before the eighth frame, so that frame is recorded without running; Escape's
    // key-down ends the firing in it as well.
    holdKey(SDLK_d, false);
    pressEscape();
    ASSERT_FALSE(playMatchFrame());
    SDL_GetKeyState(nullptr)[keyEscape] = 0;
    startVictoryScreen();
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(playVictoryFrame());
    pressEscape();
    ASSERT_FALSE(playVictoryFrame());
    // Set after the last frame and just before saving: the replay must hold the scores as they
    // stand when it is saved, not those of the match's end.
    players[0]->score = 3;
    players[1]->score = -1;
    saveRecording();
    saveRecording(); // the second changes nothing
    options = Options{};

    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "replays"))
        kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u) << "one file, and no temporary left";
    const std::string name = kept[0].filename().string();
    // The 30 characters are the level file's name without its extension, the two player names and
    // the ending; what comes before them is left unchecked.
    EXPECT_EQ(name.substr(name.size() - 30), "_level_Koloredina_Dravenka.zrp") << name;
    struct stat file {};
    struct stat replays {};
    ASSERT_EQ(stat(kept[0].c_str(), &file), 0);
    ASSERT_EQ(stat((folder / "replays").c_str(), &replays), 0);
    EXPECT_EQ(file.st_mode & 07777, 0644u);
    EXPECT_EQ(replays.st_mode & 07777, 0755u);
    umask(umaskBefore);

    const ReplayRead read = readReplayFile(kept[0].c_str());
    ASSERT_TRUE(read.replay) << read.fault;
    // A reference into `read`, which must therefore live as long as `r` is used.
    const Replay& r = *read.replay;
    EXPECT_EQ(r.levelBytes, levelWithEmptySource());
    EXPECT_EQ(r.seed, 0xC0FFEEu);
    EXPECT_EQ(r.settings.name1, "Koloredina");
    EXPECT_EQ(r.settings.levelPath, (folder / "level.map").string());
    EXPECT_EQ(r.settings.image2, 2);
    EXPECT_EQ(r.settings.fps, 100000);
    EXPECT_EQ(r.optionsText, "# Zarbo's further choices; settings.ini holds the rest.\ncontrol1=keyboard\n"
                             "skill1=normal\ncontrol2=computer\nskill2=normal\n");
    ASSERT_EQ(r.commands[0].size(), 8u) << "every match frame, the one Escape ended included";
    // The fields are left, right, jump and fire. Frame 4 is right alone, frames 5 and 6 are right
    // with fire, and frame 7 is empty again.
    for (int frame = 0; frame < 8; ++frame) {
        EXPECT_EQ(r.commands[0][frame],
                  (PlayerCommand{false, frame >= 3 && frame < 7, false, frame == 5 || frame == 6}))
            << "frame " << frame;
        EXPECT_EQ(r.commands[1][frame], PlayerCommand{}) << "frame " << frame;
    }
    // Five frames that went on and the one that Escape ended.
    EXPECT_EQ(r.victoryFrames, 6u);
    EXPECT_EQ(r.score1, 3);
    EXPECT_EQ(r.score2, -1);
}

TEST_F(VictoryTest, AReplayThatCannotBeWrittenIsNamedOnceAndTheGameGoesOn) {
    CurrentDirectory here(folder.path());
    // A plain file with the folder's name makes every path below it fail with "Not a directory",
    // the reason the message must give.
    folder.write("replays", "a file where the folder should be");
    clearWorld();
    startMatch();
    ASSERT_TRUE(playMatchFrame());
    testing::internal::CaptureStderr();
    saveRecording();
    saveRecording();
    const std::string said = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only there, so this tests how the message
    // begins. Further down, the first line break being the last character shows that the second
    // save added nothing.
    EXPECT_EQ(said.rfind("Zarbo: the replay could not be written to replays/", 0), 0u) << said;
    EXPECT_NE(said.find("_level_Koloredina_Dravenka.zrp: Not a directory\n"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    EXPECT_TRUE(playMatchFrame()) << "the game goes on";
}

TEST_F(VictoryTest, AMissingVictoryMapIsReportedAsWin1Amp) {
    // In this style the child runs the test program afresh up to the statement below instead of
    // going on from a bare fork, which would copy the calling thread but not the mixer's. The
    // fixture and the removal of the map thus happen again in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::filesystem::remove(folder / "maps/win1");
    CurrentDirectory here(folder.path());
    // The game stops SDL at exit (its video start arranges that), and with it the mixing thread, which
    // would otherwise go on reading while the exiting program tears down. The test screen does not, so the
    // dying child arranges it as the game does.
    EXPECT_EXIT(
        {
            std::atexit(SDL_Quit);
            startVictoryScreen();
        },
        testing::ExitedWithCode(0), "^Chyba scriptu Mapa win1.amp neexistuje !!!$");
}

} // namespace
