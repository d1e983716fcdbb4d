// Where each weapon can hurt the other fighter from: standing on a cell's centre facing one way, or
// on a straight jump from it, firing when the shot lines up on the way up or down. A jump shot reaches
// places no route does: a fighter on a ladder, in a shaft, on a pad or on a ledge a few rows up.
#pragma once

#include "ai/sight.h"
#include "ai/threats.h"
#include "map/tilemap.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

enum class Attack : uint8_t {
    none,
    standing, // a shot from the cell's centre, facing the target (or away, for a grenade's fall); a blow
              // also from a few pixels beside it (WeaponPlan::placeOffset), at a fighter off a centre
    jumping,  // a shot on a straight jump from the cell's centre, facing the target
    dropping, // a bomb dropped a few pixels beside the cell's centre (WeaponPlan::placeOffset), which
              // goes off with the target in its cross wherever it falls or rests
};

// The weapons a plan weighs, best first when each reaches: the gun, grenades, the club, bombs.
constexpr int plannedWeapons[] = {4, 2, 0, 3};

class WeaponPlan {
  public:
    // Forgets what it worked out for an earlier level.
    void start();
    // Jumps are planned from here on as a fighter carrying `gear` makes them (a jetpack flies higher).
    void carrying(int32_t carried) { gear = carried; }
    // Per map cell, how a fighter with `weapon` there can hurt the fighter seen at any of `targets` (the
    // places a moving fighter was lately seen at); only the cells in `cells` are tried.
    std::vector<Attack> attacks(int weapon, const std::vector<SeenFighter>& targets,
                                const std::vector<int>& cells);
    // Whether a straight jump from the centre of `cell` facing `facing` ends in a shot that hurts the
    // fighter seen at `target` with `weapon`.
    bool jumpHits(int weapon, int cell, int facing, const SeenFighter& target);
    // Whether a straight jump from the centre of `cell` facing `facing`, taken now, gives a shot that
    // meets the fighter whose coming places are `path` (one a frame, the first a reaction time old, the
    // look `lead` frames before now): fired at the jump's k-th update, it meets the fighter where the
    // path has it `lead` + k frames on, and a bullet's flight more.
    bool jumpMeets(int weapon, int cell, int facing, const std::vector<SeenFighter>& path, int lead);
    // The frames a straight jump from the centre of `cell` lasts.
    int jumpFrames(int cell) { return static_cast<int>(jumpHeights(cell).size()); }
    // Whether a bomb dropped now at (x, y) goes off with the fighter seen at `target` in its cross.
    bool dropHits(int32_t x, int32_t y, const SeenFighter& target);
    // How far right of the centre of `cell` the attack the last attacks() found there is made from.
    int placeOffset(int cell) const { return placeOffsets[cell]; }

  private:
    void addAttacks(std::vector<Attack>& result, int weapon, const SeenFighter& target,
                    const std::vector<int>& cells);
    // The heights a fighter's centre passes on a straight jump from the centre of `cell`, one a frame
    // from the press on, carrying the gear of carrying().
    const std::vector<int16_t>& jumpHeights(int cell);
    bool grenadeHits(int32_t x, int32_t y, int facing, const SeenFighter& target);
    // A place beside the centre of `cell` where a fighter stands and a dropped bomb hits `target`.
    bool findDrop(int cell, const SeenFighter& target);
    // The centre of `cell`, or else the nearest place beside it, where a fighter stands and
    // `hits(x, y, place)` holds at the place and at the pixels either side of it; its offset is kept.
    template <typename Hits> bool findPlace(int cell, Hits hits);

    int32_t gear = 0;
    std::unordered_map<int, std::vector<int16_t>> jumps; // by cell and gear
    std::unordered_map<int64_t, int64_t> bursts;         // where a grenade thrown from a place bursts
    std::unordered_map<int64_t, Burst> blasts;           // where a bomb dropped at a place goes off
    std::vector<int8_t> placeOffsets = std::vector<int8_t>(mapCells, 0);
};
