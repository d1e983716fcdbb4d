// Building the move map: every input pattern worth trying, played from every standing cell, the
// fastest robust move kept for each end.
#include "ai/move_map.h"

#include "ai/move_trace.h"
#include "ai/world_sandbox.h"
#include "map/tilemap.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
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

// One frame of a pattern's inputs as a number; none pressed is the smallest.
int pressCode(const Move& move, int frame) {
    const PlayerCommand command = moveCommand(move, frame);
    return (command.left ? 1 : 0) | (command.right ? 2 : 0) | (command.jump ? 4 : 0);
}

int inputEndOf(const Move& move) {
    return std::max<int>(move.holdFrames, move.jumpFrom + move.jumpFrames);
}

// The patterns in the order in which one shares the longest beginning with the one before it: by the
// way the fighter faces at the start, then by their inputs frame by frame.
std::vector<int> playingOrder(const std::vector<Move>& patterns) {
    std::vector<int> order(patterns.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Move& first = patterns[a];
        const Move& second = patterns[b];
        if ((first.direction < 0) != (second.direction < 0))
            return second.direction < 0;
        const int frames = std::max(inputEndOf(first), inputEndOf(second));
        for (int frame = 0; frame < frames; ++frame)
            if (pressCode(first, frame) != pressCode(second, frame))
                return pressCode(first, frame) < pressCode(second, frame);
        return false;
    });
    return order;
}

// For each pattern, the most frames it presses alike with another from the same facing: a play of any
// later pattern goes on from its states after no more updates than that. In playing order (by facing,
// then by the presses frame by frame) the pattern sharing the longest beginning with one is next to it.
std::vector<int> deepestShares(const std::vector<Move>& patterns, const std::vector<int>& order) {
    std::vector<int> deepest(patterns.size(), 0);
    for (size_t n = 1; n < order.size(); ++n) {
        const Move& before = patterns[order[n - 1]];
        const Move& after = patterns[order[n]];
        if ((before.direction < 0) != (after.direction < 0))
            continue;
        const int shared = firstDifference(before, after);
        deepest[order[n - 1]] = std::max(deepest[order[n - 1]], shared);
        deepest[order[n]] = std::max(deepest[order[n]], shared);
    }
    return deepest;
}

// A played pattern: how it ended, and where its cells lie in the finder's store of them.
struct Played {
    MoveTrace trace;
    int32_t firstCell;
    int32_t cellCount;
};

// A move worth keeping if it is the fastest robust one to its end, and the pattern it was played from.
struct Candidate {
    Move move;
    int32_t played;
    int32_t footPattern; // its place among the patterns on foot; -1 for a flight
    int32_t shared;      // the most frames its pattern presses alike with another
};

// Where a pattern on foot ended when played from a pixel to one side of the centre without gear.
struct SideEnd {
    bool known;
    bool fellFar; // past the parachute's opening point
    int16_t to;
};

// Deaths are kept one per direction, so the computer knows which way an edge kills.
bool sameEnd(const Move& a, const Move& b) {
    return a.to == b.to && (a.to != moveDied || a.direction == b.direction);
}

} // namespace

// Every pattern tried, and the order they are played in.
struct MovePatterns {
    std::vector<Move> foot = footPatterns();
    std::vector<Move> flights = flightPatterns();
    std::vector<int> footOrder = playingOrder(foot);
    std::vector<int> flightOrder = playingOrder(flights);
    std::vector<int> footShares = deepestShares(foot, footOrder);
    std::vector<int> flightShares = deepestShares(flights, flightOrder);
};

// Finds the moves of one cell after another, a pattern a step, so a build can stop between any two.
class MoveFinder {
  public:
    MoveFinder(const MovePatterns& patterns, const std::vector<bool>& standing)
        : standing_(standing), foot_(patterns.foot), flights_(patterns.flights),
          footOrder_(patterns.footOrder), flightOrder_(patterns.flightOrder),
          footShares_(patterns.footShares), flightShares_(patterns.flightShares), playedFoot_(foot_.size()),
          withParachute_(foot_.size()), playedFlights_(flights_.size()) {}

    // The sandbox of the present piece of the build.
    void attach(WorldSandbox& sandbox) {
        centre_.attach(sandbox);
        left_.attach(sandbox);
        right_.attach(sandbox);
    }

    // Whether the next step begins a cell.
    bool beginning() const { return stage_ == Stage::foot && next_ == 0; }

    // One step of finding every move from `from`, gear by gear, and its passages: one pattern played
    // (a walk or jump with a parachute too), or the moves of one gear kept. True once the cell is done. Gear
    // only changes a move that uses it: the parachute one that falls far enough to open it, the jetpack one
    // that holds jump. Any other move is the same with either, and is played once.
    bool step(int from, MoveMap& map) {
        switch (stage_) {
        case Stage::foot: {
            if (next_ == 0) {
                cells_.clear();
                noted_.clear();
            }
            const int pattern = footOrder_[next_];
            playedFoot_[pattern] = play(foot_[pattern], from, footShares_[pattern], true);
            // Played again with a parachute only when it falls far enough to open it.
            withParachute_[pattern] = playedFoot_[pattern].trace.longestFall <= parachuteOpensAfter
                                          ? playedFoot_[pattern]
                                          : playedWithParachute();
            if (++next_ == footOrder_.size())
                nextStage(Stage::flights);
            return false;
        }
        case Stage::flights:
            playedFlights_[flightOrder_[next_]] =
                play(flights_[flightOrder_[next_]], from, flightShares_[flightOrder_[next_]], false);
            if (++next_ == flightOrder_.size()) {
                noteAll(from);
                nextStage(Stage::keep);
            }
            return false;
        case Stage::keep:
            keepFastest(tried_[next_], map);
            if (++next_ < 3)
                return false;
            nextStage(Stage::foot);
            return true;
        }
        return true;
    }

  private:
    enum class Stage { foot, flights, keep };

    void nextStage(Stage stage) {
        stage_ = stage;
        next_ = 0;
    }

    // The candidates of each gear, in the order the patterns are listed.
    void noteAll(int from) {
        for (std::vector<Candidate>& ofGear : tried_)
            ofGear.clear();
        for (std::vector<SideEnd>& ofSide : sideEnds_)
            ofSide.assign(foot_.size(), SideEnd{false, false, 0});
        for (size_t i = 0; i < foot_.size(); ++i) {
            Move move = foot_[i];
            move.from = static_cast<int16_t>(from);
            const auto footPattern = static_cast<int32_t>(i);
            note(move, playedFoot_[i], footPattern, footShares_[i], tried_[0]);
            move.gear = MoveGear::parachute;
            note(move, withParachute_[i], footPattern, footShares_[i], tried_[1]);
            if (move.jumpFrames == 0) {
                move.gear = MoveGear::jetpack;
                note(move, playedFoot_[i], footPattern, footShares_[i], tried_[2]);
            }
        }
        for (size_t i = 0; i < flights_.size(); ++i) {
            Move move = flights_[i];
            move.from = static_cast<int16_t>(from);
            note(move, playedFlights_[i], -1, flightShares_[i], tried_[2]);
        }
    }

    // Keeps its states as far as a later pattern can go on from them, and on foot for its play with a
    // parachute too.
    Played play(Move move, int from, int shared, bool onFoot) {
        move.from = static_cast<int16_t>(from);
        return played(centre_.trace(move, 0, shared, onFoot));
    }

    // The pattern played last, played again with a parachute.
    Played playedWithParachute() { return played(centre_.traceWithParachute()); }

    // The end of the pattern the centre tracer played last, with its cells.
    Played played(const MoveTrace& trace) {
        const std::vector<int16_t>& cells = centre_.cells();
        const auto firstCell = static_cast<int32_t>(cells_.size());
        cells_.insert(cells_.end(), cells.begin(), cells.end());
        return {trace, firstCell, static_cast<int32_t>(cells.size())};
    }

    // Keeps a played move as a candidate when it ends somewhere new: at rest on a standing cell, or dead.
    void note(Move move, const Played& played, int32_t footPattern, int32_t shared,
              std::vector<Candidate>& tried) {
        const MoveTrace& trace = played.trace;
        if (trace.to == move.from || trace.to == moveNoRest || (trace.to >= 0 && !standing_[trace.to]))
            return;
        move.to = trace.to;
        move.frames = trace.frames;
        move.endX = trace.endX;
        move.endY = trace.endY;
        noted_.push_back(played);
        tried.push_back({move, static_cast<int32_t>(noted_.size() - 1), footPattern, shared});
    }

    // A move counts only when started a pixel to either side of the centre it ends the same way: the
    // computer never stands exactly on the centre.
    bool robust(const Candidate& candidate) {
        const int16_t to = candidate.move.to;
        return sideEnd(candidate, 0) == to && sideEnd(candidate, 1) == to;
    }

    // Where the candidate ends when started a pixel left (side 0) or right (side 1) of the centre. A
    // pattern on foot plays the same with any gear as without while its fall stays short of the
    // parachute's opening point (no update reads a folded parachute before then), and always the same
    // with a jetpack, whose only patterns on foot are walks (no update reads a jetpack that is never
    // thrust). So its play with no gear, or with a parachute that never opened, is played once for every
    // gear: a play that never settles reports its fall on the same side of the opening point as the whole
    // play would.
    int16_t sideEnd(const Candidate& candidate, int side) {
        const Move& move = candidate.move;
        MoveTracer& tracer = side == 0 ? left_ : right_;
        const double offset = side == 0 ? -1.0 : 1.0;
        if (candidate.footPattern < 0)
            return tracer.trace(move, offset, candidate.shared).to;
        SideEnd& plain = sideEnds_[side][candidate.footPattern];
        if (plain.known && (move.gear != MoveGear::parachute || !plain.fellFar))
            return plain.to;
        const MoveTrace trace = tracer.trace(move, offset, candidate.shared);
        const bool fellFar = trace.longestFall > parachuteOpensAfter;
        if (move.gear != MoveGear::parachute || !fellFar)
            plain = {true, fellFar, trace.to};
        return trace.to;
    }

    // The fastest robust move for each end among those tried with one gear.
    void keepFastest(std::vector<Candidate>& tried, MoveMap& map) {
        std::stable_sort(tried.begin(), tried.end(), [](const Candidate& first, const Candidate& second) {
            const Move& a = first.move;
            const Move& b = second.move;
            if (a.to != b.to)
                return a.to < b.to;
            if (a.to == moveDied && a.direction != b.direction)
                return a.direction < b.direction;
            return a.frames < b.frames;
        });
        for (size_t i = 0; i < tried.size();) {
            size_t next = i;
            while (next < tried.size() && sameEnd(tried[next].move, tried[i].move))
                ++next;
            for (size_t k = i; k < next; ++k)
                if (robust(tried[k])) {
                    keep(tried[k], map);
                    break;
                }
            i = next;
        }
    }

    // The move, and the cells it passes, each once per stay, from its start cell on.
    void keep(const Candidate& candidate, MoveMap& map) {
        const Move& move = candidate.move;
        map.firstPassage.push_back(static_cast<int32_t>(map.passages.size()));
        map.moves.push_back(move);
        const Played& played = noted_[candidate.played];
        map.passages.push_back({move.from, 0});
        int16_t update = 0;
        for (int32_t c = 0; c < played.cellCount; ++c) {
            const int16_t cell = cells_[played.firstCell + c];
            if (cell < 0)
                continue;
            ++update;
            if (cell != map.passages.back().cell)
                map.passages.push_back({cell, update});
        }
    }

    const std::vector<bool>& standing_;
    const std::vector<Move>& foot_;
    const std::vector<Move>& flights_;
    const std::vector<int>& footOrder_;
    const std::vector<int>& flightOrder_;
    const std::vector<int>& footShares_;
    const std::vector<int>& flightShares_;
    Stage stage_ = Stage::foot;
    size_t next_ = 0; // the next pattern (in playing order) or gear of the stage
    std::vector<Played> playedFoot_;
    std::vector<Played> withParachute_;
    std::vector<Played> playedFlights_;
    std::vector<Candidate> tried_[3];  // per gear
    std::vector<SideEnd> sideEnds_[2]; // per side, per pattern on foot: its play without gear
    MoveTracer centre_;                // from the centre of the cell
    MoveTracer left_;                  // a pixel to its left
    MoveTracer right_;                 // a pixel to its right
    std::vector<int16_t> cells_;       // the cells of every pattern played from the present cell
    std::vector<Played> noted_;        // the patterns of the candidates
};

MoveMapBuild::MoveMapBuild() : MoveMapBuild(levelOfWorld()) {}

MoveMapBuild::MoveMapBuild(const SandboxLevel& level)
    : level_(std::make_unique<SandboxLevel>(level)), patterns_(std::make_unique<MovePatterns>()) {}

MoveMapBuild::~MoveMapBuild() = default;

bool MoveMapBuild::forLevel(const SandboxLevel& level) const {
    return sameLevel(*level_, level);
}

bool MoveMapBuild::advance(std::chrono::steady_clock::time_point until) {
    if (done())
        return true;
    WorldSandbox sandbox(*level_);
    if (!finder_) {
        map_.standing.assign(mapCells, false);
        for (int cell = 0; cell < mapCells; ++cell)
            map_.standing[cell] = isStandingCell(sandbox, cell);
        map_.firstMove.assign(mapCells + 1, 0);
        finder_ = std::make_unique<MoveFinder>(*patterns_, map_.standing);
    }
    finder_->attach(sandbox);
    // One step at least, so every piece gets on.
    do {
        if (finder_->beginning())
            map_.firstMove[next_] = static_cast<int32_t>(map_.moves.size());
        if (!map_.standing[next_] || finder_->step(next_, map_))
            ++next_;
    } while (next_ < mapCells && std::chrono::steady_clock::now() < until);
    if (done()) {
        map_.firstMove[mapCells] = static_cast<int32_t>(map_.moves.size());
        map_.firstPassage.push_back(static_cast<int32_t>(map_.passages.size()));
    }
    return done();
}

MoveMap MoveMapBuild::finish() {
    while (!advance(std::chrono::steady_clock::time_point::max())) {
    }
    return std::move(map_);
}

MoveMap buildMoveMap() {
    return MoveMapBuild().finish();
}
