// Remembering the states the plays from one cell passed, and how each play went on from them.
#include "ai/move_memo.h"

#include "ai/move_trace.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr int32_t tableSize = 1 << 15;

uint64_t bitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Of the fields that differ from state to state; the rest are compared when the hash agrees.
uint64_t hashOf(const Player& fighter, int32_t holdLeft, const int32_t* padAges, int padCount) {
    uint64_t hash = (bitsOf(fighter.x) ^ static_cast<uint64_t>(fighter.gear << 1 | fighter.facing)) *
                    0x9E3779B97F4A7C15ull;
    hash = (hash ^ bitsOf(fighter.y)) * 0xC2B2AE3D27D4EB4Full;
    hash = (hash ^ bitsOf(fighter.vx)) * 0x165667B19E3779F9ull;
    hash = (hash ^ bitsOf(fighter.vy)) * 0x9E3779B97F4A7C15ull;
    hash = (hash ^ (static_cast<uint64_t>(static_cast<uint32_t>(fighter.fallDistance)) << 32 |
                    static_cast<uint32_t>(holdLeft))) *
           0xC2B2AE3D27D4EB4Full;
    for (int pad = 0; pad < padCount; ++pad)
        hash = (hash ^ static_cast<uint32_t>(padAges[pad])) * 0x165667B19E3779F9ull;
    return hash ^ hash >> 31;
}

} // namespace

MoveMemo::MoveMemo() : table_(tableSize, -1) {}

void MoveMemo::clear() {
    steps_.clear();
    states_.clear();
    statePads_.clear();
    records_.clear();
    for (int32_t slot : filled_)
        table_[slot] = -1;
    filled_.clear();
}

void MoveMemo::begin(int frame) {
    records_.push_back({-1, static_cast<int16_t>(frame), 0, 0, 0, 0, 0});
}

bool MoveMemo::lookUp(const Player& fighter, int stillFrames, const int32_t* padAges, int padCount,
                      const Move& move, int frame, Ending& ending) {
    const auto present = static_cast<int32_t>(records_.size() - 1);
    State state;
    Key& key = state.key;
    std::memcpy(key.fighter, static_cast<const void*>(&fighter), sizeof(Player));
    const int32_t none = 0;
    std::memcpy(key.fighter + offsetof(Player, runFrame), &none, sizeof none);
    std::memcpy(key.fighter + offsetof(Player, pose), &none, sizeof none);
    if (fighter.gear == gearJetpack && fighter.gearCharge > 0) {
        const int32_t some = 1;
        std::memcpy(key.fighter + offsetof(Player, gearCharge), &some, sizeof some);
    }
    key.stillFrames = std::min(stillFrames, 2);
    key.steerIn = std::max(0, move.holdFrom - frame);
    key.holdLeft = std::max(0, move.holdFrames - frame);
    key.direction = key.holdLeft > 0 ? move.direction : 0;
    state.hash = hashOf(fighter, key.holdLeft, padAges, padCount);
    state.record = present;
    state.frame = static_cast<int16_t>(frame);

    for (auto slot = static_cast<int32_t>(state.hash & (tableSize - 1));;
         slot = (slot + 1) & (tableSize - 1)) {
        const int32_t other = table_[slot];
        if (other < 0) {
            // Half full at most, so a search always meets an empty slot soon.
            if (static_cast<int32_t>(filled_.size()) < tableSize / 2) {
                table_[slot] = static_cast<int32_t>(states_.size());
                filled_.push_back(slot);
                states_.push_back(state);
                statePads_.insert(statePads_.end(), padAges, padAges + padCount);
            }
            return false;
        }
        const State& earlier = states_[other];
        if (earlier.hash != state.hash || earlier.record == present ||
            std::memcmp(&earlier.key, &key, sizeof key) != 0 ||
            !std::equal(padAges, padAges + padCount, &statePads_[static_cast<size_t>(other) * padCount]))
            continue;
        const Record& first = records_[earlier.record];
        // That play never came to rest, and this one would be asked for updates after its last.
        if (first.to == moveNoRest && frame < earlier.frame)
            continue;
        finish(first, earlier.frame, frame, ending);
        const int32_t fatalFall = ending.to == moveDied ? first.fatalFall : 0;
        steps_.insert(steps_.end(), ending.steps.begin(), ending.steps.end());
        end(ending.to, ending.frames, ending.endX, ending.endY, fatalFall);
        return true;
    }
}

// How the present play, after update `frame` in the state `earlier` was in after update `from`, goes on:
// as that play did from there.
void MoveMemo::finish(const Record& earlier, int from, int frame, Ending& ending) const {
    const int ends = frame + (earlier.frames - from);
    int last = 0; // the update of the earlier play that this one's last update repeats
    ending.fall = 0;
    if (earlier.to == moveNoRest || ends > maxMoveFrames) {
        last = from + (maxMoveFrames - frame);
        ending.to = moveNoRest;
        ending.frames = maxMoveFrames;
        ending.endX = stepOf(earlier, last).x;
        ending.endY = stepOf(earlier, last).y;
    } else {
        last = earlier.to == moveDied ? earlier.frames - 1 : earlier.frames;
        ending.to = earlier.to;
        ending.frames = static_cast<int16_t>(ends);
        ending.endX = earlier.endX;
        ending.endY = earlier.endY;
        if (earlier.to == moveDied)
            ending.fall = earlier.fatalFall;
    }
    ending.steps.clear();
    for (int update = from + 1; update <= last; ++update) {
        const Step& step = stepOf(earlier, update);
        ending.steps.push_back(step);
        ending.fall = std::max(ending.fall, step.fall);
    }
}

void MoveMemo::end(int16_t to, int16_t frames, double endX, double endY, int32_t fatalFall) {
    Record& record = records_.back();
    record.to = to;
    record.frames = frames;
    record.endX = endX;
    record.endY = endY;
    record.fatalFall = fatalFall;
}
