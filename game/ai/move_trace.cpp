// Playing one move on the sandbox's fighter: the match's order of updates, entities first.
#include "ai/move_trace.h"

#include "ai/pad_bounce.h"
#include "ai/sandbox_fighter.h"
#include "ai/world_sandbox.h"
#include "entities/entity.h"
#include "players/movement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Below this the fighter's own speed, shrinking by 0.7 a frame, carries it less than a pixel further:
// less than three frames of it at the present speed.
constexpr double restSpeed = 0.02;
constexpr double gliding = 3;
constexpr int standingCheckFrames = 3;

int16_t cellOf(const Player& fighter) {
    const int column = playerColumn(fighter);
    const int row = playerRow(fighter);
    if (fighter.x < 0 || column >= mapColumns || fighter.y < statusHeight || row >= mapRows)
        return moveNoRest;
    return static_cast<int16_t>(row * mapColumns + column);
}

bool harmed(const Player& fighter) {
    return fighter.respawnTimer > 0 || fighter.health < fullHealth;
}

// At rest after `played` updates: the inputs are over, the height has held for two updates (a head
// against a ceiling is still for one update too, before gravity takes it down again), and what is
// left of the fighter's own speed glides it no further than its cell.
bool atRest(const Player& fighter, int played, int inputEnd, int stillFrames) {
    return played >= inputEnd && stillFrames >= 2 && std::fabs(fighter.vx) < restSpeed &&
           fighter.pushVx == 0 &&
           truncated((fighter.x + gliding * fighter.vx) / cellSize) == playerColumn(fighter);
}

bool samePress(const PlayerCommand& a, const PlayerCommand& b) {
    return a.left == b.left && a.right == b.right && a.jump == b.jump && a.fire == b.fire;
}

} // namespace

// What a move presses changes only where a hold or the jump begins or ends, so only those frames are
// looked at: the first of them where the two press differently.
int firstDifference(const Move& a, const Move& b) {
    const int changes[] = {0,
                           a.holdFrom,
                           a.holdFrames,
                           a.jumpFrom,
                           a.jumpFrom + a.jumpFrames,
                           b.holdFrom,
                           b.holdFrames,
                           b.jumpFrom,
                           b.jumpFrom + b.jumpFrames};
    int first = -1;
    for (int frame : changes)
        if (frame >= 0 && (first < 0 || frame < first) &&
            !samePress(moveCommand(a, frame), moveCommand(b, frame)))
            first = frame;
    return first < 0 ? maxMoveFrames : first;
}

void placeFighter(WorldSandbox& sandbox, int cell, MoveGear gear, int facing, double offset) {
    sandbox.resetEntities();
    Player& fighter = sandbox.fighter();
    const int32_t carried = gear == MoveGear::parachute ? gearParachute
                            : gear == MoveGear::jetpack ? gearJetpack
                                                        : gearNone;
    const int32_t charge = gear == MoveGear::parachute ? parachuteFolded
                           : gear == MoveGear::jetpack ? 500
                                                       : 0;
    placeSandboxFighter(fighter, cell % mapColumns * cellSize + cellSize / 2 + offset,
                        cell / mapColumns * cellSize + statusHeight + cellSize / 2, 0, 0, carried, charge);
    fighter.facing = facing;
}

MoveTracer::MoveTracer() : start_{}, last_{}, moments_(maxMoveFrames + 1) {
    cells_.reserve(maxMoveFrames);
}

MoveTracer::MoveTracer(WorldSandbox& sandbox) : MoveTracer() {
    attach(sandbox);
}

void MoveTracer::attach(WorldSandbox& sandbox) {
    sandbox_ = &sandbox;
    padAges_.resize(static_cast<size_t>(maxMoveFrames + 1) * sandbox.padCount());
    padScratch_.resize(sandbox.padCount());
}

// Through data(): a level without pads keeps no ages, and indexing an empty vector is undefined.
int32_t* MoveTracer::padsAt(int frame) {
    return padAges_.data() + static_cast<size_t>(frame) * sandbox_->padCount();
}

void MoveTracer::save(int frame, int32_t longestFall, int32_t stillFrames) {
    Moment& moment = moments_[frame];
    std::memcpy(moment.fighter, static_cast<const void*>(&sandbox_->fighter()), sizeof(Player));
    moment.longestFall = longestFall;
    moment.stillFrames = stillFrames;
    sandbox_->savePads(padsAt(frame));
    kept_ = frame;
}

void MoveTracer::restore(int frame) {
    std::memcpy(static_cast<void*>(&sandbox_->fighter()), moments_[frame].fighter, sizeof(Player));
    sandbox_->restorePads(padsAt(frame));
    kept_ = frame;
}

MoveTrace MoveTracer::trace(const Move& move, double offset, int keepUntil, bool keepUnopened) {
    const Start start{move.from, move.gear, static_cast<int8_t>(move.direction < 0 ? 1 : 0), offset};
    int resume = 0;
    if (kept_ >= 0 && start.cell == start_.cell && start.gear == start_.gear &&
        start.facing == start_.facing && start.offset == start_.offset)
        resume = std::min(kept_, firstDifference(move, last_));
    Player& fighter = sandbox_->fighter();
    if (resume == 0) {
        // Tails are kept for one start cell at a time, so they take little memory.
        if (start.cell != start_.cell)
            tails_.clear();
        placeFighter(*sandbox_, move.from, move.gear, start.facing, offset);
        start_ = start;
        save(0, 0, 0);
    } else if (harmed_) {
        sandbox_->resetEntities();
    }
    last_ = move;
    harmed_ = false;
    const int inputEnd = std::max<int>(move.holdFrames, move.jumpFrom + move.jumpFrames);
    // A move whose inputs end within the beginning it shares may come to rest there.
    for (int frame = std::max(1, inputEnd); frame <= resume; ++frame) {
        restore(frame);
        if (atRest(fighter, frame, inputEnd, moments_[frame].stillFrames)) {
            cells_.resize(frame);
            return {cells_.back(), static_cast<int16_t>(frame), fighter.x, fighter.y,
                    moments_[frame].longestFall};
        }
    }
    restore(resume);
    return playOn(move, resume, keepUntil, keepUnopened);
}

MoveTrace MoveTracer::traceWithParachute() {
    Move move = last_;
    move.gear = MoveGear::parachute;
    // The updates before the fall first passes the parachute's opening point.
    int shared = 0;
    while (shared < kept_ && moments_[shared + 1].longestFall <= parachuteOpensAfter)
        ++shared;
    if (harmed_)
        sandbox_->resetEntities();
    harmed_ = false;
    restore(shared);
    Player& fighter = sandbox_->fighter();
    fighter.gear = gearParachute;
    fighter.gearCharge = parachuteFolded;
    fighter.pose = shared > 0 ? poseParachute : posePlain;
    // Nothing goes on from the parachute's own states.
    const MoveTrace trace = playOn(move, shared, shared, false);
    kept_ = shared;
    return trace;
}

MoveTrace MoveTracer::playOn(const Move& move, int resume, int keepUntil, bool keepUnopened) {
    Player& fighter = sandbox_->fighter();
    const int inputEnd = std::max<int>(move.holdFrames, move.jumpFrom + move.jumpFrames);
    cells_.resize(resume);
    int32_t longestFall = moments_[resume].longestFall;
    int stillFrames =
        moments_[resume].stillFrames; // updates in a row that left the height and vertical speed at 0
    // No throw with the inputs over yet.
    bounce_.thrown.pad = -1;
    // The rest of the play from its inputs' end on (or from where it goes on, when that is later), kept
    // for later plays that come to the same state there, with the play's fall so far the same side of
    // the parachute's opening point. What it does depends on that state alone: the updates press
    // nothing and read only what the state holds, and the throws are watched afresh from there. A bounce
    // proved endless is proved so at the same update of a later play (or sooner, by a bounce proved
    // since), and either way the play never comes to rest and its fall stays the same side of the
    // opening point. A play that reaches the last frame keeps no tail: a later one could come to the
    // last frame before its longest fall.
    const int tailFrom = std::max(resume, inputEnd);
    bool keepsTail = false;
    int32_t tailFall = 0;
    const auto keepTail = [&](int16_t to, int played, double x, double y) {
        if (keepsTail)
            tails_.keep({to, static_cast<int16_t>(played - tailFrom), x, y, tailFall, 0, 0},
                        cells_.data() + tailFrom, cells_.data() + cells_.size());
    };
    for (int frame = resume; frame < maxMoveFrames; ++frame) {
        const double beforeX = fighter.x;
        const double beforeY = fighter.y;
        if (frame == tailFrom) {
            sandbox_->savePads(padScratch_.data());
            const PlayTail* tail = tails_.find(fighter, stillFrames, longestFall > parachuteOpensAfter,
                                               padScratch_.data(), sandbox_->padCount());
            if (!tail) {
                keepsTail = true;
            } else if (tailFrom + tail->updates <= maxMoveFrames) {
                const int16_t* cells = tails_.cellsOf(*tail);
                cells_.insert(cells_.end(), cells, cells + tail->cellCount);
                const int frames = tail->to == moveNoRest ? maxMoveFrames : tailFrom + tail->updates;
                return {tail->to, static_cast<int16_t>(frames), tail->endX, tail->endY,
                        std::max(longestFall, tail->fall)};
            }
        }
        const PlayerCommand command = moveCommand(move, frame);
        const int thrower = sandbox_->updatePads();
        if (thrower >= 0 && frame >= inputEnd) {
            const PadThrow thrown = padThrowOf(thrower, fighter);
            if (bouncesForEver(thrown, longestFall)) {
                keepTail(moveNoRest, frame, fighter.x, fighter.y);
                return {moveNoRest, maxMoveFrames, fighter.x, fighter.y, longestFall};
            }
            bounce_.thrown = thrown;
            bounce_.steps.clear();
        }
        updatePlayer(fighter, command.left, command.right, command.jump, command.fire);
        const auto played = static_cast<int16_t>(frame + 1);
        longestFall = std::max(longestFall, fighter.fallDistance);
        if (frame >= tailFrom)
            tailFall = std::max(tailFall, fighter.fallDistance);
        if (bounce_.thrown.pad >= 0)
            bounce_.steps.push_back({fighter.y, fighter.vy, fighter.fallDistance});
        if (harmed(fighter)) {
            harmed_ = true;
            keepTail(moveDied, played, beforeX, beforeY);
            return {moveDied, played, beforeX, beforeY, longestFall};
        }
        const int16_t cell = cellOf(fighter);
        cells_.push_back(cell);
        stillFrames = fighter.vy == 0 && fighter.y == beforeY ? stillFrames + 1 : 0;
        // The moments kept stay those after updates 0 to kept_, as both bounds keep a beginning.
        if (played <= keepUntil || (keepUnopened && longestFall <= parachuteOpensAfter))
            save(played, longestFall, stillFrames);
        if (atRest(fighter, played, inputEnd, stillFrames)) {
            keepTail(cell, played, fighter.x, fighter.y);
            return {cell, played, fighter.x, fighter.y, longestFall};
        }
    }
    return {moveNoRest, maxMoveFrames, fighter.x, fighter.y, longestFall};
}

bool MoveTracer::bouncesForEver(const PadThrow& thrown, int32_t longestFall) {
    if (bounce_.thrown.pad >= 0 &&
        ::bouncesForEver(*sandbox_, bounce_, bounce_.thrown, thrown, longestFall)) {
        // Kept for the throws of later plays like this one, once for each.
        const auto same = [&](const WatchedBounce& proven) {
            const PadThrow& other = proven.thrown;
            return other.pad == thrown.pad && other.vy == thrown.vy &&
                   other.fallDistance == thrown.fallDistance && other.gear == thrown.gear &&
                   other.gearCharge == thrown.gearCharge;
        };
        if (std::none_of(proven_.begin(), proven_.end(), same))
            proven_.push_back(bounce_);
        return true;
    }
    return std::any_of(proven_.begin(), proven_.end(), [&](const WatchedBounce& proven) {
        return ::bouncesForEver(*sandbox_, proven, thrown, thrown, longestFall);
    });
}

MoveTrace traceMove(WorldSandbox& sandbox, const Move& move, double offset) {
    MoveTracer tracer(sandbox);
    return tracer.trace(move, offset);
}

bool isStandingCell(WorldSandbox& sandbox, int cell) {
    if (tileMap.wall[cell] != 0)
        return false;
    placeFighter(sandbox, cell, MoveGear::none, 0, 0);
    Player& fighter = sandbox.fighter();
    const double x = fighter.x;
    const double y = fighter.y;
    for (int frame = 0; frame < standingCheckFrames; ++frame) {
        updateAll();
        updatePlayer(fighter, false, false, false, false);
    }
    return !harmed(fighter) && fighter.x == x && fighter.y == y && fighter.vy == 0;
}
