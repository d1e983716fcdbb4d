// The moves a fighter can make on the loaded level, found by playing the game's own player update from
// every place a fighter can stand. The computer plans its routes over it; the level check uses it too.
#pragma once

#include "input/command.h"

#include "map/tilemap.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

// What a fighter carries while it makes a move; gear changes which moves there are.
enum class MoveGear : int8_t {
    none,
    parachute,
    jetpack,
};

// A move starts with the fighter at rest on the centre of a standing cell, facing the way it first
// presses, and ends when the fighter is at rest again after its inputs are over (or dead). The map
// keeps, for each start, end and gear, the move with the fewest frames that ends the same way when
// started a pixel to either side of the centre; of the moves that end in death it keeps the fastest
// for each direction.
struct Move {
    int16_t from;   // standing cell, row * mapColumns + column
    int16_t to;     // standing cell where it ends at rest; -1 when it ends in death or harm (a hazard cell)
    int16_t frames; // frames from the first input until it is at rest (or dead)
    MoveGear gear;
    // The inputs: `direction` (-1 left, 0 none, 1 right) held for frames [holdFrom, holdFrames); jump
    // held for frames [jumpFrom, jumpFrom + jumpFrames). A flight may rise first and steer later.
    int8_t direction;
    int16_t holdFrom;
    int16_t holdFrames;
    int16_t jumpFrom;
    int16_t jumpFrames;
    // Exactly where the fighter is when the move ends (for a death, before the fatal frame), for
    // checking the map against the game.
    double endX;
    double endY;
};

// What the move presses on frame `frame` of it (0-based); never fire. Inline: the build asks it for
// every frame it plays and every frame two moves share.
inline PlayerCommand moveCommand(const Move& move, int frame) {
    PlayerCommand command{};
    const bool held = frame >= move.holdFrom && frame < move.holdFrames;
    command.left = held && move.direction < 0;
    command.right = held && move.direction > 0;
    command.jump = frame >= move.jumpFrom && frame < move.jumpFrom + move.jumpFrames;
    return command;
}

// A cell a move passes through: the fighter's centre enters `cell` after `frame` updates of the move
// (the start cell at frame 0) and stays until the next passage's frame, or the move's end.
struct Passage {
    int16_t cell;
    int16_t frame;
};

struct MoveMap {
    std::vector<bool> standing;     // per cell: a fighter at rest on its centre stays there unharmed
    std::vector<Move> moves;        // grouped by `from`, in cell order
    std::vector<int32_t> firstMove; // per cell, the index of its first move; mapCells + 1 entries
    std::vector<Passage> passages;  // each move's cells in the order it passes them, move after move
    std::vector<int32_t> firstPassage; // per move, the index of its first passage; moves.size() + 1 entries
};

// Builds the map of the loaded, started level (its jump pads, each ready to throw; crushers left out:
// they move). The world is left exactly as it was: map layers, players, entities, random sequence, sounds.
MoveMap buildMoveMap();

struct SandboxLevel;
struct MovePatterns;
class MoveFinder;

// The same build a piece at a time, for the time a screen waits anyway (the intro): each piece sets the
// world aside and puts it back, so the world may be used between pieces.
class MoveMapBuild {
  public:
    // Of the loaded, started level.
    MoveMapBuild();
    // Of a level read from its file without loading it (levelOfFile).
    explicit MoveMapBuild(const SandboxLevel& level);
    ~MoveMapBuild();
    MoveMapBuild(const MoveMapBuild&) = delete;
    MoveMapBuild& operator=(const MoveMapBuild&) = delete;

    // Whether the map being built is that of `level`.
    bool forLevel(const SandboxLevel& level) const;
    // Goes on finding moves, a step at a time (a step plays one input pattern), until `until`; true once
    // the map is complete.
    bool advance(std::chrono::steady_clock::time_point until);
    bool done() const { return next_ == mapCells; }
    // Completes the map and hands it over.
    MoveMap finish();

  private:
    std::unique_ptr<SandboxLevel> level_;
    std::unique_ptr<MovePatterns> patterns_;
    std::unique_ptr<MoveFinder> finder_; // made once the standing cells are known
    MoveMap map_;
    int next_ = 0; // the cell whose moves are being found
};
