// The move map is built in a sandbox: a match in full swing is exactly as it was afterwards, and
// nothing was heard.
#include "ai/move_map.h"
#include "ai/world_sandbox.h"
#include "entities/bomb.h"
#include "entities/bullet.h"
#include "entities/entity.h"
#include "entities/gib.h"
#include "entities/grenade.h"
#include "entities/jump_pad.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "platform/sound.h"
#include "players/damage.h"
#include "players/movement.h"
#include "players/player.h"
#include "random/random.h"
#include "sound_capture.h"
#include "statistics/match_statistics.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A level with everything the sandbox must put aside: a pad a fighter is thrown by, a crusher, a
// hazard pool, a deadly pit, a ledge high enough to die from, ladders, items and sources.
const std::vector<std::string> busyLevel = {
    "################################", "#.......v......................#",
    "#..............................#", "#..######.........#######......#",
    "#..........H...................#", "#.s..7.....H......s....3.......#",
    "######.....H...#########.......#", "#..........H...................#",
    "#..........H...................#", "#..........H...................#",
    "#...................u..........#", "#.....##########################",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#.s.......^.....+.....~~~.1..s.#",
    "########################MM######", "########################..######",
    "################################", "################################",
};

// Everything as double, which holds an int32_t exactly, so two players compare with one vector
// comparison. The list is kept by hand: a field added to Player goes unnoticed until it is added
// here.
std::vector<double> fieldsOf(const Player& p) {
    return {double(p.health),
            double(p.respawnTimer),
            double(p.fireCooldown),
            double(p.fireAnimTimer),
            double(p.weapon),
            double(p.facing),
            double(p.runFrame),
            double(p.ammo),
            double(p.fallDistance),
            double(p.pose),
            double(p.gear),
            double(p.gearCharge),
            double(p.index),
            double(p.explosiveBody),
            double(p.picture),
            double(p.score),
            p.x,
            p.y,
            p.vx,
            p.vy,
            p.pushVx};
}

// The address is part of the comparison, so an entity rebuilt with equal values elsewhere counts
// as changed: the sandbox has to give back the same objects. The fields are those of the Entity
// base.
struct EntityFields {
    const Entity* address;
    std::string kind;
    std::vector<double> fields;
    // EXPECT_EQ on whole vectors of these needs the operator.
    bool operator==(const EntityFields& other) const {
        return address == other.address && kind == other.kind && fields == other.fields;
    }
};

// Keeps the list order, so entities that come back in another order also show as a difference.
// typeid on the dereferenced pointer gives the derived kind, as Entity is polymorphic.
std::vector<EntityFields> entityFields() {
    std::vector<EntityFields> all;
    for (const Entity* e : worldEntities())
        all.push_back({e,
                       typeid(*e).name(),
                       {double(e->alive), double(e->age), double(e->x), double(e->y), double(e->passable),
                        double(e->owner), double(e->frame), double(e->vx), double(e->vy)}});
    return all;
}

// Everything of the world that the sandbox must give back, and the next ten random values.
struct WorldPicture {
    TileMap map;
    // Pointers, so the same Player objects must stand in the same slots afterwards, besides having
    // the same fields.
    std::vector<const Player*> table;
    std::vector<std::vector<double>> fighters;
    std::vector<EntityFields> entities;
    int32_t gibs;
    int32_t frames;
    std::vector<int32_t> nextRandoms;

    static WorldPicture take() {
        WorldPicture picture;
        picture.map = tileMap;
        for (int i = 0; i < playerCount; ++i) {
            picture.table.push_back(::players[i]);
            picture.fighters.push_back(fieldsOf(*::players[i]));
        }
        picture.entities = entityFields();
        picture.gibs = gibCount;
        picture.frames = frameCounter;
        // Drawing the ten values advances the generator, so its state is saved first and seeded
        // back below. Without that, the first picture would itself shift the numbers the second
        // one draws, and the comparison would fail even with a faultless sandbox.
        const uint32_t state = randomState();
        for (int i = 0; i < 10; ++i)
            picture.nextRandoms.push_back(nextRandom());
        seedRandom(state);
        return picture;
    }
};

class WorldSandboxTest : public ::testing::Test {
  protected:
    void SetUp() override { clearWorld(); }
    void TearDown() override {
        // clearWorld leaves the frame counter alone, so it is reset here.
        frameCounter = 0;
        clearWorld();
    }
    // A member of the fixture, so it is constructed before SetUp and destroyed after TearDown, and
    // stands through the whole test.
    SoundCapture sound;
};

TEST_F(WorldSandboxTest, BuildingTheMapMidMatchLeavesTheWorldAsItWasAndSilent) {
    loadTextLevel(busyLevel);
    Player& first = addPlayer(cellX(10), cellY(19)); // on the pad: thrown, the pad then rests
    Player& second = addPlayer(cellX(20), cellY(9));
    // Values away from the defaults here and below (charge 321, frame 1234, seed 987654) make a
    // world that was merely reset, and not restored, show up.
    second.weapon = weaponGun;
    second.gear = gearJetpack;
    second.gearCharge = 321;
    second.score = 3;
    updateAll();
    updatePlayer(first, false, true, false, false);
    updatePlayer(second, true, false, true, false);
    // These are made after updateAll, so no update moves or ends them before the first picture is
    // taken.
    new Bullet(200, 300, 1, 1);
    new Bomb(120, 430, 0);
    new Grenade(300, 200, 0, 24, 1);
    spawnGib(400, 400, 1.0f, -2.0f, 40, 0, 0);
    // Column 5 of row 5 is the '7' in busyLevel.
    setItem(5, 5, 0); // a taken source item, its regrowth timer running
    regrowItems();
    frameCounter = 1234;
    seedRandom(987654);
    ASSERT_GT(entitiesOf<JumpPad>().at(0)->age, 0) << "the pad should be resting after its throw";
    // Drops what the setup itself played, so that a sound found later comes from the build.
    sound.silence();

    const WorldPicture before = WorldPicture::take();
    const MoveMap map = buildMoveMap();
    const WorldPicture after = WorldPicture::take();

    // A build that found no moves would have hardly touched the world, and the comparisons below
    // would prove little.
    ASSERT_FALSE(map.moves.empty());
    // Compares the whole struct, so the regrowth timers are covered along with the three layers.
    EXPECT_EQ(std::memcmp(&before.map, &after.map, sizeof(TileMap)), 0) << "the map layers changed";
    EXPECT_EQ(after.table, before.table);
    EXPECT_EQ(after.fighters, before.fighters);
    EXPECT_EQ(after.entities, before.entities);
    EXPECT_EQ(after.gibs, before.gibs);
    EXPECT_EQ(after.frames, before.frames);
    EXPECT_EQ(after.nextRandoms, before.nextRandoms);
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_EQ(sound.slotOn(channel), -1) << "channel " << channel;
    // Silence could also come from a mute that was left on, which would swallow the sounds of the
    // match going on.
    EXPECT_FALSE(soundsMuted());
}

// The fighter's deaths in a build (falls, burns) count for no player, and the harm a real player took
// last still decides whom its death is blamed on.
TEST_F(WorldSandboxTest, BuildingTheMapMidMatchCountsNothingInTheMatchStatistics) {
    loadTextLevel(busyLevel);
    Player& first = addPlayer(cellX(3), cellY(19));
    addPlayer(cellX(20), cellY(19));
    // Starts from cleared statistics, so that the one death noted at the end must read exactly 1.
    resetStatistics();
    noteHarm(first, Harm::gun, 1); // shot by the second player, alive still
    const MatchStatistics before = matchStatistics;

    const MoveMap map = buildMoveMap();

    // A move with a negative target ended in a death. At least one is needed, or the build would
    // have had nothing to count wrongly.
    ASSERT_TRUE(std::any_of(map.moves.begin(), map.moves.end(), [](const Move& move) { return move.to < 0; }))
        << "the build should have played deaths";
    EXPECT_EQ(std::memcmp(&matchStatistics, &before, sizeof before), 0) << "the statistics changed";
    // Who harmed a player last is tested by its effect: the death is noted now, and the blame must
    // still fall on the second player.
    noteDeath(first);
    EXPECT_EQ(matchStatistics.players[0].deathsByOther, 1) << "the death should be the shooter's";
    // The statistics are global and clearWorld does not touch them, so they are cleared for the
    // tests that follow.
    resetStatistics();
}

// Looks at the world twice: within the inner block while the sandbox lives, and after its closing
// brace, when the destructor has put the match back.
TEST_F(WorldSandboxTest, InsideTheFighterIsAloneOnTheLevelWithoutItsItemsAndWhatItLeavesIsFreed) {
    loadTextLevel(busyLevel);
    addPlayer(cellX(3), cellY(19));
    addPlayer(cellX(20), cellY(19));
    spawnGib(400, 400, 1.0f, -2.0f, 40, 0, 0);
    // Copied after the level start, so it is the map as the match has it and not the bare text
    // rows.
    const TileMap level = tileMap;
    const int32_t gibs = gibCount;
    {
        WorldSandbox sandbox;
        ASSERT_EQ(playerCount, 1);
        EXPECT_EQ(players[0], &sandbox.fighter());
        // Differing cells are counted and checked once, so a wrong layer gives one failure and not
        // one for each cell. A cell adds at most 1, even if several of its layers differ.
        int differing = 0;
        for (int cell = 0; cell < mapCells; ++cell)
            differing += tileMap.wall[cell] != level.wall[cell] ||
                         tileMap.attribute[cell] != level.attribute[cell] ||
                         tileMap.item[cell] != (level.item[cell] == itemLadder ? itemLadder : 0);
        EXPECT_EQ(differing, 0) << "cells that are not the level with only its ladders left as items";
        // busyLevel has one pad and one crusher, and a gib was spawned above. One pad and a list
        // of size 1 together show that the crusher and the gib are gone inside.
        const std::vector<JumpPad*> pads = entitiesOf<JumpPad>();
        ASSERT_EQ(pads.size(), 1u);
        EXPECT_EQ(worldEntities().size(), 1u);
        // Age 0 is a pad that is not resting from a throw.
        EXPECT_EQ(pads[0]->age, 0);
        // Leaves debris behind on purpose: the count must rise above the match's own, so that the
        // check after the block has something to see undone.
        killPlayer(sandbox.fighter());
        EXPECT_GT(gibCount, gibs);
    }
    EXPECT_EQ(gibCount, gibs);
}

} // namespace
