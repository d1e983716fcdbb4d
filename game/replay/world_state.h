// The world's state: everything a frame of a match is made of, which a replay or another machine
// playing the same match must reproduce exactly. Its one list is visitWorldState; the world digest
// hashes what it visits, and replay/world_snapshot.h copies the same values (a field added here goes
// there too; its test shows a forgotten one).
//
// In the order visited:
//   - the player count, then each player: health, respawn timer, fire cooldown and animation, weapon,
//     facing, run frame, ammo, fall distance, pose, gear and its charge, index, explosive body, picture,
//     score; position, speed and push;
//   - each entity in list order, head first: the base fields (alive, age, position, passable, owner,
//     frame, speed), its kind, and its kind's own fields (a bomb's blink counter, a bullet's facing, a
//     crusher's direction, an effect's frames left, delay and countdown, whether a grenade is a piece
//     of an explosive body); then how many entities there are;
//   - the map's wall, item and attribute layers and the items' regrowth timers;
//   - the frame counter, the random sequence's state, the debris count and the spawn point count.
//
// Left out, as no part of play: what is loaded for drawing (an effect's or a grenade's picture, null
// in a run without pictures, and shown by the fields above), the tile animation counter, sounds, the
// statistics, and the command sources (keyboard, pads, the computer's own chance and sight), whose
// commands a replay records instead.
#pragma once

#include <cstddef>
#include <cstdint>

// Receives the world's values one by one, each with its own type, and the map layers as raw bytes.
class WorldStateVisitor {
  public:
    virtual ~WorldStateVisitor() = default;
    virtual void value(int32_t v) = 0;
    virtual void value(uint32_t v) = 0;
    virtual void value(float v) = 0;
    virtual void value(double v) = 0;
    virtual void bytes(const void* data, size_t size) = 0;
};

// Visits every value of the world's state, in the order listed above.
void visitWorldState(WorldStateVisitor& visitor);
