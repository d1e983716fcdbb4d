// The ends of plays kept by the state their inputs left them in, in a hash table cleared for each start.
#include "ai/play_tails.h"

#include "players/player.h"

#include <algorithm>
#include <cstring>

namespace {

// The hash table's first size, in slots; it doubles whenever it is more than half full.
constexpr size_t firstSlots = 1024;

// A multiplication carries bits only upwards, so the shift folds the high half back into the low
// bits, which are the ones that pick a slot.
uint64_t mixed(uint64_t hash, uint64_t word) {
    hash = (hash ^ word) * 0x9e3779b97f4a7c15ULL;
    return hash ^ (hash >> 29);
}

// The size check holds because 5 doubles and 16 ints make 104 bytes, 13 whole words; an odd number
// of ints would leave a gap at the end.
template <typename Fighter> uint64_t hashOf(const Fighter& fighter, const int32_t* ages, int count) {
    uint64_t words[sizeof(Fighter) / sizeof(uint64_t)];
    static_assert(sizeof words == sizeof(Fighter), "the fighter's part is whole words");
    std::memcpy(words, &fighter, sizeof words);
    uint64_t hash = 0;
    for (uint64_t word : words)
        hash = mixed(hash, word);
    for (int n = 0; n < count; ++n)
        hash = mixed(hash, static_cast<uint32_t>(ages[n]));
    return hash;
}

} // namespace

// The tail returned points into `entries_`, so it is good only until the next `keep` or `clear`.
const PlayTail* PlayTails::find(const Player& fighter, int32_t stillFrames, bool fellFar,
                                const int32_t* padAges, int padCount) {
    if (slots_.empty())
        slots_.assign(firstSlots, -1);
    // A jetpack with 1 unit left and one with 500 share an entry, while other gear must match in
    // its exact charge.
    const int32_t fuelLeft =
        fighter.gear == gearJetpack ? (fighter.gearCharge > 0 ? 1 : 0) : fighter.gearCharge;
    looked_ = {{fighter.x, fighter.y, fighter.vx, fighter.vy, fighter.pushVx},
               {fighter.health, fighter.respawnTimer, fighter.fireCooldown, fighter.fireAnimTimer,
                fighter.weapon, fighter.ammo, fighter.fallDistance, fighter.gear, fuelLeft, fighter.index,
                fighter.explosiveBody, fighter.picture, fighter.score, std::min(stillFrames, 2),
                fellFar ? 1 : 0, 0}};
    // Only the pointer is kept: the caller's ages must stay in place and unchanged until `keep`
    // copies them.
    lookedAges_ = padAges;
    padCount_ = padCount;
    const uint64_t hash = hashOf(looked_, padAges, padCount);
    // The mask works as a remainder because the size is a power of two, 1024 doubled any number of
    // times.
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const int32_t index = slots_[slot];
        if (index < 0) {
            lookedSlot_ = slot;
            return nullptr;
        }
        const Entry& entry = entries_[index];
        // Equal hashes prove nothing, so the whole state is compared. Bytes are stricter than
        // values: 0.0 and -0.0 differ, which costs a miss but never gives a wrong tail.
        if (std::memcmp(&entry.fighter, &looked_, sizeof looked_) == 0 &&
            std::equal(padAges, padAges + padCount, ages_.begin() + entry.firstAge))
            return &entry.tail;
    }
}

// Goes right after a `find` that returned null, once for each: it fills the empty slot that
// look-up stopped at, which growth or `clear` makes stale.
void PlayTails::keep(const PlayTail& tail, const int16_t* firstCell, const int16_t* endCell) {
    slots_[lookedSlot_] = static_cast<int32_t>(entries_.size());
    entries_.push_back({looked_, static_cast<int32_t>(ages_.size()), tail});
    entries_.back().tail.firstCell = static_cast<int32_t>(cells_.size());
    entries_.back().tail.cellCount = static_cast<int16_t>(endCell - firstCell);
    ages_.insert(ages_.end(), lookedAges_, lookedAges_ + padCount_);
    cells_.insert(cells_.end(), firstCell, endCell);
    // At most half full, so a look-up soon meets an empty slot; grown, every entry is placed again.
    if (entries_.size() * 2 > slots_.size()) {
        // With 1024 slots the 513th entry brings this on. The entries all differ, so placing them
        // again needs no comparison.
        slots_.assign(slots_.size() * 2, -1);
        const size_t mask = slots_.size() - 1;
        for (size_t n = 0; n < entries_.size(); ++n) {
            const Entry& entry = entries_[n];
            // One `padCount_` serves every entry, so the count must stay the same between clears.
            const uint64_t hash = hashOf(entry.fighter, ages_.data() + entry.firstAge, padCount_);
            size_t slot = hash & mask;
            while (slots_[slot] >= 0)
                slot = (slot + 1) & mask;
            slots_[slot] = static_cast<int32_t>(n);
        }
    }
}

// The table keeps its grown size, so later starts need not grow it again.
void PlayTails::clear() {
    for (int32_t& slot : slots_)
        slot = -1;
    entries_.clear();
    ages_.clear();
    cells_.clear();
}
