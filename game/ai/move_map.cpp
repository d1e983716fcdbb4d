// Building the move map: every input pattern worth trying, played from every standing cell, the
// fastest robust move kept for each end.
#include "ai/move_map.h"

#include "ai/move_trace.h"
#include "ai/world_sandbox.h"
#include "map/tilemap.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// How long a direction is held on foot: every frame while a step decides which cell a walk ends in,
// then coarser for the long glides of jumps, and runs that carry on through a jump pad's throw.
constexpr int walkHolds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 34, 40, 48, 56};
constexpr int jumpHolds[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 18, 22, 26, 30, 35, 40, 50, 60, 75};
// After how many frames of running a jump starts: from a standstill, or at nearly full speed.
constexpr int runUps[] = {0, 5};
// A jump straight up that steers once it has risen: up through a hole in a ceiling and onto its top.
constexpr int lateSteers[] = {12, 24};
constexpr int lateHolds[] = {3, 6, 10, 16, 24, 34};
// How long the jetpack's thrust is held, and the direction with it.
constexpr int thrusts[] = {3, 6, 10, 15, 20, 28, 36, 46, 60, 80, 100, 130};
constexpr int flightHolds[] = {3, 6, 10, 16, 24, 34, 48, 70, 100};

Move pattern(MoveGear gear, int direction, int hold, int jumpFrom, int jumpFrames) {
    Move move{};
    move.gear = gear;
    move.direction = static_cast<int8_t>(direction);
    move.holdFrames = static_cast<int16_t>(direction == 0 ? 0 : hold);
    move.jumpFrom = static_cast<int16_t>(jumpFrom);
    move.jumpFrames = static_cast<int16_t>(jumpFrames);
    return move;
}

// Moves on foot: walks, and jumps (one frame of jump is a whole jump on the ground, and a whole climb
// on a ladder).
std::vector<Move> footPatterns() {
    std::vector<Move> all;
    for (int direction : {-1, 1})
        for (int hold : walkHolds)
            all.push_back(pattern(MoveGear::none, direction, hold, 0, 0));
    all.push_back(pattern(MoveGear::none, 0, 0, 0, 1));
    for (int runUp : runUps)
        for (int direction : {-1, 1})
            for (int hold : jumpHolds)
                all.push_back(pattern(MoveGear::none, direction, runUp + hold, runUp, 1));
    for (int steerFrom : lateSteers)
        for (int direction : {-1, 1})
            for (int hold : lateHolds) {
                Move jump = pattern(MoveGear::none, direction, steerFrom + hold, 0, 1);
                jump.holdFrom = static_cast<int16_t>(steerFrom);
                all.push_back(jump);
            }
    return all;
}

// Flights on the jetpack's thrust.
std::vector<Move> flightPatterns() {
    std::vector<Move> all;
    for (int thrust : thrusts) {
        all.push_back(pattern(MoveGear::jetpack, 0, 0, 0, thrust));
        // Across while rising, or up first and across at the top.
        for (int steerFrom : {0, thrust})
            for (int direction : {-1, 1})
                for (int hold : flightHolds)
                    if (hold <= thrust + 30) {
                        Move flight = pattern(MoveGear::jetpack, direction, steerFrom + hold, 0, thrust);
                        flight.holdFrom = static_cast<int16_t>(steerFrom);
                        all.push_back(flight);
                    }
    }
    return all;
}

// A move counts only when started a pixel to either side of the centre it ends the same way: the
// computer never stands exactly on the centre.
bool robust(WorldSandbox& sandbox, const Move& move) {
    for (double offset : {-1.0, 1.0})
        if (traceMove(sandbox, move, offset, nullptr).to != move.to)
            return false;
    return true;
}

// Deaths are kept one per direction, so the computer knows which way an edge kills.
bool sameEnd(const Move& a, const Move& b) {
    return a.to == b.to && (a.to != moveDied || a.direction == b.direction);
}

// The fastest robust move for each end among those tried with one gear.
void keepFastest(WorldSandbox& sandbox, std::vector<Move>& tried, std::vector<Move>& moves) {
    std::stable_sort(tried.begin(), tried.end(), [](const Move& a, const Move& b) {
        if (a.to != b.to)
            return a.to < b.to;
        if (a.to == moveDied && a.direction != b.direction)
            return a.direction < b.direction;
        return a.frames < b.frames;
    });
    for (size_t i = 0; i < tried.size();) {
        size_t next = i;
        while (next < tried.size() && sameEnd(tried[next], tried[i]))
            ++next;
        for (size_t k = i; k < next; ++k)
            if (robust(sandbox, tried[k])) {
                moves.push_back(tried[k]);
                break;
            }
        i = next;
    }
}

class MoveFinder {
  public:
    MoveFinder(WorldSandbox& sandbox, const std::vector<bool>& standing)
        : sandbox_(sandbox), standing_(standing), foot_(footPatterns()), flights_(flightPatterns()) {}

    // Every move from `from`, gear by gear. Gear only changes a move that uses it: the parachute one
    // that falls far enough to open it, the jetpack one that holds jump. Any other move is the same
    // with either, and is played once.
    void addMovesFrom(int from, std::vector<Move>& moves) {
        std::vector<Move> tried[3];
        for (Move move : foot_) {
            move.from = static_cast<int16_t>(from);
            const MoveTrace trace = traceMove(sandbox_, move, 0, nullptr);
            note(move, trace, tried[0]);
            Move withParachute = move;
            withParachute.gear = MoveGear::parachute;
            note(withParachute,
                 trace.longestFall > parachuteOpensAfter ? traceMove(sandbox_, withParachute, 0, nullptr)
                                                         : trace,
                 tried[1]);
            if (move.jumpFrames == 0) {
                Move withJetpack = move;
                withJetpack.gear = MoveGear::jetpack;
                note(withJetpack, trace, tried[2]);
            }
        }
        for (Move move : flights_) {
            move.from = static_cast<int16_t>(from);
            note(move, traceMove(sandbox_, move, 0, nullptr), tried[2]);
        }
        for (std::vector<Move>& ofGear : tried)
            keepFastest(sandbox_, ofGear, moves);
    }

  private:
    // Keeps a played move as a candidate when it ends somewhere new: at rest on a standing cell, or dead.
    void note(Move move, const MoveTrace& trace, std::vector<Move>& tried) const {
        if (trace.to == move.from || trace.to == moveNoRest || (trace.to >= 0 && !standing_[trace.to]))
            return;
        move.to = trace.to;
        move.frames = trace.frames;
        move.endX = trace.endX;
        move.endY = trace.endY;
        tried.push_back(move);
    }

    WorldSandbox& sandbox_;
    const std::vector<bool>& standing_;
    std::vector<Move> foot_;
    std::vector<Move> flights_;
};

// The cells `move` passes, each once per stay, from its start cell on.
void addPassages(WorldSandbox& sandbox, const Move& move, std::vector<Passage>& passages) {
    std::vector<int16_t> cells;
    traceMove(sandbox, move, 0, &cells);
    passages.push_back({move.from, 0});
    for (size_t update = 0; update < cells.size(); ++update)
        if (cells[update] != passages.back().cell)
            passages.push_back({cells[update], static_cast<int16_t>(update + 1)});
}

} // namespace

PlayerCommand moveCommand(const Move& move, int frame) {
    PlayerCommand command{};
    const bool held = frame >= move.holdFrom && frame < move.holdFrames;
    command.left = held && move.direction < 0;
    command.right = held && move.direction > 0;
    command.jump = frame >= move.jumpFrom && frame < move.jumpFrom + move.jumpFrames;
    return command;
}

MoveMap buildMoveMap() {
    WorldSandbox sandbox;
    MoveMap map;
    map.standing.assign(mapCells, false);
    for (int cell = 0; cell < mapCells; ++cell)
        map.standing[cell] = isStandingCell(sandbox, cell);
    map.firstMove.assign(mapCells + 1, 0);
    MoveFinder finder(sandbox, map.standing);
    for (int cell = 0; cell < mapCells; ++cell) {
        map.firstMove[cell] = static_cast<int32_t>(map.moves.size());
        if (map.standing[cell])
            finder.addMovesFrom(cell, map.moves);
    }
    map.firstMove[mapCells] = static_cast<int32_t>(map.moves.size());
    for (const Move& move : map.moves) {
        map.firstPassage.push_back(static_cast<int32_t>(map.passages.size()));
        addPassages(sandbox, move, map.passages);
    }
    map.firstPassage.push_back(static_cast<int32_t>(map.passages.size()));
    return map;
}
