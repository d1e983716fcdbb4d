// A world set aside while the computer tries moves out: an empty world on a copy of the level.
#pragma once

#include "map/tilemap.h"
#include "players/player.h"

#include <cstdint>
#include <vector>

class Entity;

// While a sandbox lives, the game's world waits untouched: the players table, the entity list, the
// map layers, the random sequence, the frame counter, and sound (muted). The sandbox
// plays on an empty world: a copy of the level without its items other than ladders (a scratch fighter
// must not take them), the level's jump pads made afresh and ready, and no crushers (they move). Its
// end frees everything made in it, which gives the debris count back too, and puts the world back as
// it was.
class WorldSandbox {
  public:
    WorldSandbox();
    ~WorldSandbox();
    WorldSandbox(const WorldSandbox&) = delete;
    WorldSandbox& operator=(const WorldSandbox&) = delete;

    // The one fighter of the sandbox, made at its start.
    Player& fighter() { return *fighter_; }

    // Frees what the sandbox's own plays left on its entity list (body pieces) and makes every jump
    // pad ready again.
    void resetEntities();

    // The jump pads' state, for playing on from an earlier moment: what each pad, in list order, has
    // left of its rest. Restoring needs a list holding only the pads (resetEntities after a death).
    int padCount() const { return static_cast<int>(padList_.size()); }
    void savePads(int32_t* ages) const;
    void restorePads(const int32_t* ages);

  private:
    Player* savedPlayers_[maxPlayers];
    int32_t savedPlayerCount_;
    Entity* savedEntityHead_;
    TileMap savedMap_;
    uint32_t savedRandom_;
    int32_t savedFrameCounter_;
    bool savedMuted_;
    struct Pad {
        int32_t x, y, frame;
    };
    std::vector<Pad> pads_; // the level's jump pads
    std::vector<Entity*> padList_; // the pads made for the sandbox, in list order
    Player* fighter_;
};
