// A copy of the whole world at one frame, to play on from it again: what rollback in online play
// restores to correct a guess of the other player's keys.
#pragma once

#include "entities/entity.h"
#include "map/tilemap.h"
#include "players/player.h"
#include "statistics/match_statistics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;

// Holds real copies of everything replay/world_state.h lists (the players, every entity with its kind's
// own fields, the map layers and regrowth timers, the frame counter, the random state, the debris and
// spawn point counts) and the match's statistics, which the digest leaves out. The pictures an effect or
// a grenade is drawn from are kept as the same pointers: they are loaded once and never change.
//
// Left out: the tile animation counter, which counts drawn frames rather than played ones, sounds, and
// the command sources.
class WorldSnapshot {
  public:
    // Copies the world as it stands. The storage is kept between saves, so saving into the same
    // snapshot every frame allocates nothing once it has grown to the busiest moment.
    void save();

    // Puts the world back as it was saved: each player's fields are written into the players of the
    // table (the match's same two players must be in it), and the entity list is rebuilt, kind by kind,
    // in the order it had. Every entity must be one of the game's kinds.
    void restore() const;

    // The bytes the copy takes, for the benchmarks.
    size_t bytes() const;

  private:
    enum class Kind : int32_t { bomb, bullet, crusher, effect, gib, grenade, jumpPad };
    struct EntityCopy {
        Kind kind;
        EntityState base;
        int32_t own[3]; // the kind's own whole-number fields, in the order of its header
        SDL_Surface* sheet;
    };
    static EntityCopy copyOf(const Entity& entity);
    static Entity* rebuild(const EntityCopy& copy);

    std::vector<PlayerState> players_;
    std::vector<EntityCopy> entities_;
    TileMap map_{};
    int32_t frameCounter_ = 0;
    uint32_t random_ = 0;
    int32_t gibCount_ = 0;
    int32_t spawnPointCount_ = 0;
    StatisticsState statistics_;
};
