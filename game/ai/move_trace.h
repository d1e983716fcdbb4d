// Playing one move on the sandbox's fighter with the game's own updates, and where it ends.
#pragma once

#include "ai/move_map.h"
#include "ai/pad_bounce.h"
#include "ai/play_tails.h"
#include "players/player.h"

#include <cstdint>
#include <vector>

class WorldSandbox;

// How a played move ended.
struct MoveTrace {
    int16_t to;     // cell where the fighter came to rest; moveDied, or moveNoRest when it never settled
    int16_t frames; // updates played until then
    // Where the fighter was then; for a death, where it was before the fatal update; for a play that
    // never settles, where it was when that became certain (a fighter left bouncing on a jump pad).
    double endX;
    double endY;
    // The most fallDistance reached on the way; for a play that never settles, up to where that became
    // certain, which leaves it on the same side of the parachute's opening point as the whole play.
    int32_t longestFall;
};

constexpr int16_t moveDied = -1;
constexpr int16_t moveNoRest = -2;

// The longest a move may take before it counts as never settling.
constexpr int maxMoveFrames = 400;

// Puts the sandbox's fighter at rest on the centre of `cell`, moved `offset` pixels to the side, with
// `gear` as picked up and facing `facing` (0 right, 1 left). Its jump pads are ready again.
void placeFighter(WorldSandbox& sandbox, int cell, MoveGear gear, int facing, double offset);

// Plays moves on the sandbox's fighter, one after another. A move that presses the same as the one
// played before it for its first frames, from the same start, goes on from the state that one had
// after them instead of playing them again: the update reads nothing but the fighter and the jump pads,
// which are kept after every update. Playing patterns in the order of their inputs makes most of every
// move such a shared beginning. A move whose inputs end with the fighter in the state an earlier move's
// ended in ends as that one did, without playing on (play_tails.h).
class MoveTracer {
  public:
    MoveTracer();
    explicit MoveTracer(WorldSandbox& sandbox);

    // Plays on `sandbox` from now on: one on the same level, as a build in pieces makes for each piece.
    // What was kept of the last move stays good.
    void attach(WorldSandbox& sandbox);

    // Plays `move` (its from, gear and inputs) from `offset` pixels beside the centre of its cell. Harm
    // on the way (a hazard cell, a deadly fall, a deadly cell, leaving the screen) ends it as a death.
    // The fighter's states are kept for the next play to go on from after updates up to `keepUntil`
    // (a later play goes on from no update after the first frame it presses differently), and with
    // `keepUnopened` also every one before the fall first passes the parachute's opening point, for
    // traceWithParachute. Keeping less only makes a later play go on from an earlier state.
    MoveTrace trace(const Move& move, double offset, int keepUntil = maxMoveFrames,
                    bool keepUnopened = false);

    // Plays the move played last again with a folded parachute. Until the fall first goes past the
    // parachute's opening point the two differ only in the gear the fighter carries and the picture it
    // shows, which no update reads before then, so it goes on from the last move's state there.
    MoveTrace traceWithParachute();

    // The cell of the fighter's centre after each update of the last move played (moveNoRest off the
    // screen), up to its end; for a death, up to the update before it.
    const std::vector<int16_t>& cells() const { return cells_; }

  private:
    struct Start {
        int16_t cell;
        MoveGear gear;
        int8_t facing;
        double offset;
    };
    // After each update: the fighter, and what the move has seen so far.
    struct Moment {
        alignas(Player) unsigned char fighter[sizeof(Player)];
        int32_t longestFall;
        int32_t stillFrames;
    };

    // Plays `move` on from the fighter's state after `resume` updates, kept as moments_[resume].
    MoveTrace playOn(const Move& move, int resume, int keepUntil, bool keepUnopened);
    void save(int frame, int32_t longestFall, int32_t stillFrames);
    // Puts the fighter and the pads back as they were after `frame` updates of the last move.
    void restore(int frame);
    // The pads' ages kept at `frame`.
    int32_t* padsAt(int frame);

    WorldSandbox* sandbox_ = nullptr;
    Start start_;
    Move last_;           // the move played last
    int kept_ = -1;       // moments kept of it: after updates 0 to kept_ (-1: none yet)
    bool harmed_ = false; // the last move ended in harm, which may have left debris
    std::vector<Moment> moments_;
    std::vector<int32_t> padAges_; // padCount() per moment
    std::vector<int16_t> cells_;
    // Whether the fighter, just thrown by a pad with the inputs over, bounces on it for the rest of the
    // play: judged by the bounce since the pad's throw before, or by one proved so in an earlier play.
    bool bouncesForEver(const PadThrow& thrown, int32_t longestFall);

    WatchedBounce bounce_;              // since a pad last threw the fighter with the inputs over
    std::vector<WatchedBounce> proven_; // bounces proved endless, one for each pad and way of throw
    // How the plays from the present start cell went on once their inputs were over, by their state
    // then: those that came to rest, were harmed, or were proved never to settle.
    PlayTails tails_;
    std::vector<int32_t> padScratch_; // the pads' rests at a play's inputs' end
};

// The first frame on which two moves press differently (maxMoveFrames when none does): a play of one
// can go on from the other's state after at most that many updates.
int firstDifference(const Move& a, const Move& b);

// Plays one move from the start, on its own.
MoveTrace traceMove(WorldSandbox& sandbox, const Move& move, double offset);

// Whether a fighter at rest on the centre of `cell` stays there unharmed.
bool isStandingCell(WorldSandbox& sandbox, int cell);
