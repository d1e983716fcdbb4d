// Firing the grenade, the bomb and the gun: what enters the world, from where, and the sound of the shot.
#include "entities/bomb.h"
#include "entities/bullet.h"
#include "entities/entity.h"
#include "entities/grenade.h"
#include "players/movement.h"
#include "players/player.h"
#include "sound_capture.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fires each weapon once above a bare floor and checks what appears. fire() rebuilds the world,
// runs one update with the fire key down and returns the entity list's head, null when nothing was
// fired. The test casts that to the expected class, so a wrong kind of shot fails like a missing
// one. Each shot must be checked before the next fire() clears it away.
const std::vector<std::string> floorOnly = rowsFrom(21, {"################################"});

class FiringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        loadTextLevel(floorOnly);
    }
    void TearDown() override { clearWorld(); }
    // The second player, facing left a little off the centre of its cell, fires its weapon once.
    Entity* fire(int weapon) {
        clearWorld();
        loadTextLevel(floorOnly);
        sound.silence();
        // This player takes index 0, so an owner of 1 can only mean the shooter.
        addPlayer(300, 430);
        Player& shooter = addPlayer(123.7, 430);
        shooter.facing = 1;
        shooter.weapon = weapon;
        updatePlayer(shooter, false, false, false, true);
        return entityHead;
    }
    SoundCapture sound;
};

TEST_F(FiringTest, EachWeaponPutsItsShotIntoTheWorldFromTheShootersCutPosition) {
    const auto* grenade = dynamic_cast<Grenade*>(fire(weaponGrenade));
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(grenade->x, 123);
    EXPECT_EQ(grenade->y, 430);
    EXPECT_EQ(grenade->vx, -3);
    EXPECT_EQ(grenade->frame, 24);
    EXPECT_EQ(grenade->owner, 1);
    // The list is circular, so an entity that is its own next is alone in it.
    EXPECT_EQ(grenade->next, grenade) << "one grenade";
    EXPECT_EQ(sound.slotOn(0), 4);

    const auto* bomb = dynamic_cast<Bomb*>(fire(weaponBomb));
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->x, 123);
    EXPECT_EQ(bomb->y, 430);
    EXPECT_EQ(bomb->owner, 1);
    EXPECT_EQ(sound.slotOn(0), 6);

    const auto* bullet = dynamic_cast<Bullet*>(fire(weaponGun));
    ASSERT_NE(bullet, nullptr);
    // Three further left than the 123 that 123.7 is cut to, where the grenade and the bomb appear.
    EXPECT_EQ(bullet->x, 120);
    EXPECT_EQ(bullet->y, 430);
    EXPECT_EQ(bullet->facing, 1);
    EXPECT_EQ(bullet->owner, 1);
    EXPECT_EQ(sound.slotOn(0), 9);

    EXPECT_EQ(fire(weaponNone), nullptr);
    EXPECT_EQ(sound.slotOn(0), -1);
}

} // namespace
