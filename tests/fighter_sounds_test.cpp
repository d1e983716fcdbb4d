// The sounds a fighter makes: which slot plays on which mixer channel for blows, kills, pickups and hazards.
#include "platform/sound.h"
#include "players/damage.h"
#include "players/movement.h"
#include "players/player.h"
#include "sound_capture.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The gun at column 3, health at 5, a hazard cell at 7, a deadly cell at 9, a spawn point at 20.
const std::vector<std::string> level = rowsFrom(20, {
                                                        "#..u.+.~.M..........s....#",
                                                        "##########################",
                                                    });

// Each test starts in an emptied world and leaves one behind, while a fresh sound capture lives as
// long as the test object. A test acts on players and then reads back which slot each mixer
// channel holds.
class FighterSoundsTest : public ::testing::Test {
  protected:
    void SetUp() override { clearWorld(); }
    void TearDown() override { clearWorld(); }
    // The slot playing on each of the channels 0 to 4, -1 where one is silent.
    std::vector<int> channels() const {
        // The position in the result is the channel number, so one comparison checks the sounds
        // that should play and the channels that should stay silent.
        std::vector<int> slots;
        for (int channel = 0; channel < 5; ++channel)
            slots.push_back(sound.slotOn(channel));
        return slots;
    }
    SoundCapture sound;
};

// Every case performs one deed in a freshly built scene and compares all five channels, so an
// extra sound or the right slot on a wrong channel fails as well.
TEST_F(FighterSoundsTest, EachDeedPlaysItsSlotOnItsChannel) {
    // Slots: 0 a killing hit, 1 a swing, 3 the match start, 7 a burst, 8 a blow landing, 11 health,
    // 13 a hazard cell, 14 some knock already playing, 15 a pickup.
    struct Case {
        std::string deed;
        std::function<void(Player& actor, Player& other)> act;
        std::vector<int> slots; // on channels 0 to 4
    };
    const Case cases[] = {
        {"a swing that misses",
         [](Player& actor, Player&) {
             actor.weapon = weaponBlow;
             updatePlayer(actor, false, false, false, true);
         },
         {1, -1, -1, -1, -1}},
        {"a blow that lands",
         [](Player& actor, Player& other) {
             actor.weapon = weaponBlow;
             // Ten to the right is within reach of the blow. Slot 8 is then expected on channel 0
             // where the missed swing leaves slot 1.
             other.x = actor.x + 10;
             updatePlayer(actor, false, false, false, true);
         },
         {8, -1, -1, -1, -1}},
        {"a blow that leaves the other at 0",
         [](Player& actor, Player& other) {
             actor.weapon = weaponBlow;
             other.x = actor.x + 10;
             // One blow takes these 10 points and leaves exactly 0: the killing hit sounds on
             // channel 1, but no burst follows on channel 3.
             other.health = 10;
             updatePlayer(actor, false, false, false, true);
         },
         {8, 0, -1, -1, -1}},
        {"a stomp",
         [](Player& actor, Player& other) {
             // The actor starts 14 above the other and slightly to the side, already falling, with
             // no key held, so only the landing can cause the sounds.
             actor.x = other.x + 4.5;
             actor.y = other.y - 14;
             actor.vy = 5;
             updatePlayer(actor, false, false, false, false);
         },
         {-1, 0, -1, 7, -1}},
        {"damage below 0", [](Player&, Player& other) { damagePlayer(other, 101); }, {-1, 0, -1, 7, -1}},
        {"damage to exactly 0",
         [](Player&, Player& other) { damagePlayer(other, 100); },
         {-1, -1, -1, -1, -1}},
        {"a deadly cell",
         [](Player& actor, Player&) {
             actor.x = cellX(9);
             updatePlayer(actor, false, false, false, false);
         },
         {-1, -1, -1, 7, -1}},
        {"a weapon taken",
         [](Player& actor, Player&) {
             actor.x = cellX(3);
             updatePlayer(actor, false, false, false, false);
         },
         {15, -1, -1, -1, -1}},
        {"health taken",
         [](Player& actor, Player&) {
             actor.x = cellX(5);
             actor.health = 40;
             updatePlayer(actor, false, false, false, false);
         },
         {11, -1, -1, -1, -1}},
        {"a hazard cell while channel 0 is silent",
         [](Player& actor, Player&) {
             // Something plays on channel 1 only, showing that the hazard sound depends on channel
             // 0 and leaves channel 1 alone.
             playSound(3, 1);
             actor.x = cellX(7);
             updatePlayer(actor, false, false, false, false);
         },
         {13, 3, -1, -1, -1}},
        {"a hazard cell while channel 0 plays",
         [](Player& actor, Player&) {
             // With channel 0 busy, the hazard's slot 13 must not cut off slot 14.
             playSound(14, 0);
             actor.x = cellX(7);
             updatePlayer(actor, false, false, false, false);
         },
         {14, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(level);
        // Silenced after the level is loaded, so nothing left from the previous case counts
        // towards this one.
        sound.silence();
        // Columns 14 and 17 are empty cells in the level's first row, and three columns keep the
        // other out of a blow's reach unless a case moves it closer.
        Player& actor = addPlayer(cellX(14), cellY(20));
        Player& other = addPlayer(cellX(17), cellY(20));
        c.act(actor, other);
        EXPECT_EQ(channels(), c.slots) << c.deed;
    }
}

} // namespace
