// A world set aside while the computer tries moves out: an empty world on a copy of the level.
#pragma once

#include "entities/entity.h"
#include "map/tilemap.h"
#include "players/player.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a sandbox plays on: the level's map with no items but ladders (a scratch fighter must not take
// them), and where its jump pads stand. Crushers are left out: they move.
struct SandboxLevel {
    struct Pad {
        int32_t x, y, frame;
    };
    TileMap map;
    std::vector<Pad> pads; // by row, then column
};

// The level of the world: a started level, or a match under way.
SandboxLevel levelOfWorld();
// The level held in a level file's bytes, read without touching the world; none when they hold no level.
std::optional<SandboxLevel> levelOfFile(const std::string& bytes);
// The level of a level file's layers, as the level start would make it.
SandboxLevel levelOfLayers(const TileMap& layers);
bool sameLevel(const SandboxLevel& a, const SandboxLevel& b);

// While a sandbox lives, the game's world waits untouched: the players table, the entity list, the
// map layers, the random sequence, the frame counter, the match's statistics, and sound (muted). The sandbox
// plays on an empty world holding only a sandbox level: its map, and its jump pads made afresh and
// ready. Its end frees everything made in it, which gives the debris count back too, and puts the world
// back as it was.
class WorldSandbox {
  public:
    // On the level of the world.
    WorldSandbox();
    explicit WorldSandbox(const SandboxLevel& level);
    ~WorldSandbox();
    WorldSandbox(const WorldSandbox&) = delete;
    WorldSandbox& operator=(const WorldSandbox&) = delete;

    // The one fighter of the sandbox, made at its start; it belongs to no player (its index is -1).
    Player& fighter() { return *fighter_; }

    // Frees what the sandbox's own plays left on its entity list (body pieces) and makes every jump
    // pad ready again.
    void resetEntities();

    // One update of the entities while the list holds only the pads (no play has left anything on it
    // since resetEntities): each pad's own update in list order, as updateAll makes it, without its
    // walk of the list, and without the updates that would do nothing (a ready pad far from the fighter).
    // The pad that threw the fighter in it (its place in list order), or -1.
    int updatePads();
    // A pad by its place in list order.
    const Entity& pad(int n) const { return *padList_[n]; }

    // The jump pads' state, for playing on from an earlier moment: what each pad, in list order, has
    // left of its rest. Restoring needs a list holding only the pads (resetEntities after a death).
    int padCount() const { return static_cast<int>(padList_.size()); }
    // Inline: the tracer saves them after every update it plays.
    void savePads(int32_t* ages) const {
        for (const Entity* pad : padList_)
            *ages++ = pad->age;
    }
    void restorePads(const int32_t* ages) {
        for (Entity* pad : padList_)
            pad->age = *ages++;
    }

  private:
    Player* savedPlayers_[maxPlayers];
    int32_t savedPlayerCount_;
    Entity* savedEntityHead_;
    TileMap savedMap_;
    uint32_t savedRandom_;
    int32_t savedFrameCounter_;
    bool savedMuted_;
    std::vector<SandboxLevel::Pad> pads_; // the level's jump pads
    std::vector<Entity*> padList_;        // the pads made for the sandbox, in list order
    Player* fighter_;
};
