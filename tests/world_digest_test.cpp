// The world digest sees every part of the world's state (replay/world_state.h lists it): any one value
// changed changes it, and nothing outside it (a picture, a drawing counter) does. The table of changes
// below is kept apart from that list, field by field, so that a value the list leaves out shows here.
#include "entities/bomb.h"
#include "entities/bullet.h"
#include "entities/crusher.h"
#include "entities/effect.h"
#include "entities/entity.h"
#include "entities/gib.h"
#include "entities/grenade.h"
#include "entities/jump_pad.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "platform/assets.h"
#include "players/player.h"
#include "random/random.h"
#include "recorded_match.h"
#include "render/scene.h"
#include "replay/playback.h"
#include "replay/replay_file.h"
#include "replay/world_digest.h"
#include "files/settings.h"
#include "test_support.h"
#include "world_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Two players and one entity of every kind, on a level with a jump pad, a crusher and an item source.
void buildWorld() {
    clearWorld();
    // The level must start before anything else is made, because a level start empties the entity
    // list. With 18 empty rows on top, the markers land on map row 19 and the floor on row 21,
    // just under the players at cellY(20), which is 430.
    loadTextLevel(rowsFrom(18, {"", "  ^   v   3  s  s", "", "##################"}));
    addPlayer(cellX(3), cellY(20));
    addPlayer(cellX(9), cellY(20));
    new Bomb(100, 400, 0);
    new Bullet(200, 400, 1, 1);
    spawnEffect(300, 300, images[blastSheet], 0, 5, 5);
    new Gib(250, 350, 1, -2, 8);
    new Grenade(150, 380, 0, 24, 0);
    new Grenade(160, 380, 1, -1, 9, 1);
    frameCounter = 7;
}

template <typename Kind> Kind& first() {
    // at(0) throws when the world holds none of this kind. The reference outlives the temporary
    // vector, because the world list holds the entity.
    return *entitiesOf<Kind>().at(0);
}

struct Change {
    std::string what;
    // Runs after the whole list of changes is built and after a fresh buildWorld, so it must look
    // up players and entities when called and not keep a pointer to one.
    std::function<void()> make;
};

std::vector<Change> changes() {
    std::vector<Change> list;
    const std::pair<const char*, int32_t Player::*> playerInts[] = {{"health", &Player::health},
                                                                    {"respawnTimer", &Player::respawnTimer},
                                                                    {"fireCooldown", &Player::fireCooldown},
                                                                    {"fireAnimTimer", &Player::fireAnimTimer},
                                                                    {"weapon", &Player::weapon},
                                                                    {"facing", &Player::facing},
                                                                    {"runFrame", &Player::runFrame},
                                                                    {"ammo", &Player::ammo},
                                                                    {"fallDistance", &Player::fallDistance},
                                                                    {"pose", &Player::pose},
                                                                    {"gear", &Player::gear},
                                                                    {"gearCharge", &Player::gearCharge},
                                                                    {"index", &Player::index},
                                                                    {"explosiveBody", &Player::explosiveBody},
                                                                    {"picture", &Player::picture},
                                                                    {"score", &Player::score}};
    const std::pair<const char*, double Player::*> playerDoubles[] = {{"x", &Player::x},
                                                                      {"y", &Player::y},
                                                                      {"vx", &Player::vx},
                                                                      {"vy", &Player::vy},
                                                                      {"pushVx", &Player::pushVx}};
    for (int p = 0; p < 2; ++p) {
        const std::string who = "player " + std::to_string(p + 1) + " ";
        for (const auto& [name, field] : playerInts)
            list.push_back({who + name, [p, field = field] { ++(players[p]->*field); }});
        // The smallest step a double can take: the digest reads every bit.
        for (const auto& [name, field] : playerDoubles)
            list.push_back({who + name, [p, field = field] {
                                double& v = players[p]->*field;
                                v = std::nextafter(v, 1e9);
                            }});
    }
    const std::pair<const char*, int32_t Entity::*> entityInts[] = {
        {"alive", &Entity::alive}, {"age", &Entity::age},           {"x", &Entity::x},
        {"y", &Entity::y},         {"passable", &Entity::passable}, {"owner", &Entity::owner},
        {"frame", &Entity::frame}};
    // Base fields of the last entity on the list (the first one made after the machines).
    for (const auto& [name, field] : entityInts)
        list.push_back({std::string("entity ") + name, [field = field] { ++(entityHead->prev->*field); }});
    list.push_back({"entity vx", [] { entityHead->prev->vx = std::nextafter(entityHead->prev->vx, 1e9f); }});
    list.push_back({"entity vy", [] { entityHead->prev->vy = -0.0f; }});
    list.push_back({"bomb blinkCounter", [] { ++first<Bomb>().blinkCounter; }});
    list.push_back({"bullet facing", [] { first<Bullet>().facing ^= 1; }});
    list.push_back({"crusher direction", [] { first<Crusher>().direction ^= 1; }});
    list.push_back({"effect framesLeft", [] { ++first<Effect>().framesLeft; }});
    list.push_back({"effect delay", [] { ++first<Effect>().delay; }});
    list.push_back({"effect countdown", [] { ++first<Effect>().countdown; }});
    list.push_back({"grenade bodyPiece", [] { first<Grenade>().bodyPiece ^= true; }});
    list.push_back({"one entity fewer", [] { removeEntity(first<Gib>().prev); }});
    list.push_back({"wall layer", [] { tileMap.wall[mapCells - 1] ^= 1; }});
    list.push_back({"item layer", [] { tileMap.item[mapCells - 1] ^= 1; }});
    list.push_back({"attribute layer", [] { tileMap.attribute[mapCells - 1] ^= 1; }});
    list.push_back({"regrowth timer", [] { tileMap.regrowTimer[mapCells - 1] ^= 1; }});
    list.push_back({"frame counter", [] { ++frameCounter; }});
    list.push_back({"random state", [] { nextRandom(); }});
    list.push_back({"debris count", [] { ++gibCount; }});
    list.push_back({"spawn point count", [] { ++spawnPointCount; }});
    list.push_back({"one player fewer", [] { --playerCount; }});
    return list;
}

class WorldDigestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Distinct stand-ins for the sheets, so that a sheet's slot is known.
        for (int slot : {weaponSheet, blastSheet, fighterSheet})
            images[slot] = SDL_CreateRGBSurface(0, 8, 8, 16, 0, 0, 0, 0);
    }
    void TearDown() override {
        frameCounter = 0;
        // Entities hold pointers to the sheets, so they go before the surfaces are freed.
        clearWorld();
        freeLoadedAssets();
    }
};

TEST_F(WorldDigestTest, ChangesWithEveryValueOfThePlayState) {
    for (const Change& change : changes()) {
        buildWorld();
        const uint64_t before = worldDigest();
        // Without this check, a digest that altered state or differed from call to call would pass
        // the comparison below for the wrong reason.
        EXPECT_EQ(worldDigest(), before) << change.what << ": reading the digest changed it";
        change.make();
        EXPECT_NE(worldDigest(), before) << change.what;
        // Undoes the case that lowers the count, so the next clearWorld sees a count that matches
        // the two players made.
        if (playerCount < 2)
            playerCount = 2;
    }
}

// Worlds alike in every field but an entity's kind, or the order of the list.
TEST_F(WorldDigestTest, TellsEntityKindsAndListOrderApart) {
    const auto digestOf = [](const std::function<void()>& make) {
        clearWorld();
        make();
        // Zeroed after make, so that a debris count raised along the way cannot be what tells two
        // worlds apart.
        gibCount = 0;
        return worldDigest();
    };
    EXPECT_NE(digestOf([] { new JumpPad(50, 60, 8); }), digestOf([] { new Gib(50, 60, 0, 0, 8); }));
    // The same two gibs in opposite order: a digest that merely added up a hash per entity would
    // give equal results.
    EXPECT_NE(digestOf([] {
                  new Gib(50, 60, 0, 0, 8);
                  new Gib(70, 60, 0, 0, 8);
              }),
              digestOf([] {
                  new Gib(70, 60, 0, 0, 8);
                  new Gib(50, 60, 0, 0, 8);
              }));
}

TEST_F(WorldDigestTest, IgnoresWhatIsNotPlayState) {
    buildWorld();
    const uint64_t before = worldDigest();
    // The same picture loaded at another address, and the drawing's own counter.
    SDL_FreeSurface(images[blastSheet]);
    images[blastSheet] = SDL_CreateRGBSurface(0, 9, 9, 16, 0, 0, 0, 0);
    first<Effect>().sheet = images[blastSheet];
    ++tileAnimCounter;
    EXPECT_EQ(worldDigest(), before);
    // No pictures at all, as in a run without them.
    first<Effect>().sheet = nullptr;
    for (Grenade* grenade : entitiesOf<Grenade>())
        grenade->sheet = nullptr;
    EXPECT_EQ(worldDigest(), before);
}

// A recorded match full of grenades and blasts replayed with the game's pictures loaded, as a windowed
// run has them, and without, as a headless one: the same world digest in every frame.
TEST(WorldDigestPicturesTest, AMatchGivesOneDigestWithPicturesOrWithout) {
    const ReplayRead read = readReplayFile((guardFolder() / "blasts.zrp").c_str());
    ASSERT_TRUE(read.replay) << read.fault;
    openTestScreen();
    freeLoadedAssets();
    int framesWithPictures = 0; // frames in which an effect or a grenade is in the world
    const std::vector<uint64_t> without = replayDigests(*read.replay);
    std::vector<uint64_t> with;
    {
        // The pictures alone: the sounds are not the world's either, and need the mixer.
        const int soundsOn = settings.soundsOn;
        settings.soundsOn = 0;
        CurrentDirectory here(GAME_DIR);
        loadAssets();
        settings.soundsOn = soundsOn;
    }
    ASSERT_NE(images[blastSheet], nullptr);
    ASSERT_NE(images[weaponSheet], nullptr);
    ASSERT_NE(images[fighterSheet], nullptr);
    playReplayHeadless(*read.replay, [&](int32_t) {
        with.push_back(worldDigest());
        framesWithPictures += !entitiesOf<Effect>().empty() || !entitiesOf<Grenade>().empty();
    });
    freeLoadedAssets();
    frameCounter = 0;
    clearWorld();
    EXPECT_GT(framesWithPictures, 100);
    ASSERT_EQ(with.size(), read.replay->commands[0].size());
    EXPECT_EQ(firstDifferingFrame(without, with), -1);
}

} // namespace
