// The states the plays from one cell passed once their jump was over, and how each play went on from
// there: a play that comes to one of them with the same inputs left goes on exactly the same way, so it
// need not be played further.
#pragma once

#include "ai/move_map.h"
#include "players/player.h"

#include <cstdint>
#include <vector>

class MoveMemo {
  public:
    // One update of a play: where the fighter's centre is after it, its fallDistance, its position.
    struct Step {
        int16_t cell;
        int32_t fall;
        double x;
        double y;
    };
    // How a play ends that came to a state an earlier play passed.
    struct Ending {
        int16_t to; // as MoveTrace
        int16_t frames;
        double endX;
        double endY;
        int32_t fall;            // the most fallDistance from the state to the end
        std::vector<Step> steps; // the updates after the state up to the end (a death's fatal one left out)
    };

    MoveMemo();

    // Forgets every state: the plays of another cell follow.
    void clear();
    // A play goes on from its update `frame` (the updates before it were shared with another play).
    void begin(int frame);
    // Notes the update `frame` of the present play, its jump over: what it led to, and on every fourth
    // update the state (the fighter, its updates in a row that left it still, the pads' rests, the inputs
    // left). True when an earlier play came to the same state with the same inputs left: `ending` is
    // then how this one ends, which the memo keeps as this play's end too.
    bool note(const Player& fighter, int stillFrames, const int32_t* padAges, int padCount, const Move& move,
              int frame, const Step& step, Ending& ending) {
        Record& record = records_.back();
        if (record.firstStep < 0) {
            record.firstStep = static_cast<int32_t>(steps_.size());
            record.firstFrame = static_cast<int16_t>(frame);
        }
        steps_.push_back(step);
        return frame % noteEvery == 0 && lookUp(fighter, stillFrames, padAges, padCount, move, frame, ending);
    }
    // The present play ended after `frames` updates, with its fatal update's fallDistance for a death.
    void end(int16_t to, int16_t frames, double endX, double endY, int32_t fatalFall);

  private:
    // States are noted on every this many updates only: two plays that meet stay together, so they still
    // meet on one of those, and noting costs less than the updates it saves only when it is this sparse.
    static constexpr int noteEvery = 4;

    bool lookUp(const Player& fighter, int stillFrames, const int32_t* padAges, int padCount,
                const Move& move, int frame, Ending& ending);
    // Every field a later update reads, the way it reads it: the jetpack's fuel not at all with no jump
    // left, the run frame and the pose not at all (they only pick the picture); and the inputs left.
    struct Key {
        alignas(Player) unsigned char fighter[sizeof(Player)];
        int32_t stillFrames; // 2 for any more: the rest asks for two
        int32_t steerIn;     // updates until the direction is held
        int32_t holdLeft;    // updates it is still held
        int32_t direction;
    };
    struct Record {
        int32_t firstStep; // the step of its first update noted; -1 before
        int16_t firstFrame;
        int16_t to;
        int16_t frames;
        double endX;
        double endY;
        int32_t fatalFall;
    };
    struct State {
        Key key;
        uint64_t hash;
        int32_t record;
        int16_t frame;
    };

    void finish(const Record& earlier, int from, int frame, Ending& ending) const;
    const Step& stepOf(const Record& record, int frame) const {
        return steps_[record.firstStep + (frame - record.firstFrame)];
    }

    std::vector<Step> steps_; // every update noted, play after play
    std::vector<State> states_;
    std::vector<int32_t> statePads_; // the pads' rests per state
    std::vector<Record> records_;
    std::vector<int32_t> table_;  // open addressing over the states by their hash; -1 is empty
    std::vector<int32_t> filled_; // the slots in use
};
