// Plays one move of the move map with a fighter: it walks to the centre of the move's cell, comes to
// rest, turns the way the move first presses, then presses what the move presses frame by frame.
#pragma once

#include "ai/move_map.h"
#include "input/command.h"

struct Player;

class MoveRunner {
  public:
    // Takes up `move`, dropping any move under way. With an `offset`, it comes to rest that many pixels
    // right of the cell's centre instead (a settle only: a move of the move map starts on the centre).
    void begin(const Move& move, int offset = 0);
    // Drops the move under way.
    void stop() { running = false; }
    // Whether a move is taken up and not yet over.
    bool busy() const { return running; }
    // The frames of the move under way already pressed; 0 while it settles.
    int played() const { return frame; }
    // This frame's presses for `self`; the move is over (or given up, when the fighter is not where it
    // should be) once busy() turns false.
    PlayerCommand step(const Player& self);

  private:
    enum class Phase { settle, play };
    Move move{};
    int offset = 0;
    Phase phase = Phase::settle;
    int frame = 0;
    int settleFrames = 0;
    bool running = false;
};

// Whether `self` stands at rest on the centre of its cell, as a move needs to start; or, with an
// `offset`, that many pixels right of it.
bool atRestOnCentre(const Player& self, int offset = 0);

// The standing cell a fighter is in, row * mapColumns + column; -1 off the grid.
int fighterCell(const Player& self);
