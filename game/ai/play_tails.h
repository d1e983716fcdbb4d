// The ends of plays from the moment their inputs are over, by the state they were in then: a later play
// that comes to the same state with nothing left to press ends the same way, so it needs no playing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Player;

// How the rest of a play went, from its inputs' end: `updates` more until it came to rest in `to`, was
// harmed (to -1) or was proved never to settle (to -2), where it was then (for harm, before the harmful
// update), and the most fallDistance after any of those updates.
struct PlayTail {
    int16_t to;
    int16_t updates;
    double endX;
    double endY;
    int32_t fall;
    // Its cells: where the fighter's centre was after each of its updates (for harm, up to the update
    // before it), kept by PlayTails.
    int32_t firstCell;
    int16_t cellCount;
};

class PlayTails {
  public:
    // Looks up the state a play is in when its inputs are over, as far as the rest of it depends on it:
    // every field of the fighter an update reads when nothing is pressed, the updates it has been still
    // for (0, 1, or 2 for more: it is read only as two or more), whether its fall so far has passed the
    // parachute's opening point, and the pads' rests. Left out are what such an update writes before
    // it reads, or never reads: the run frame (counted on only by a press), the pose (set afresh each
    // update), the facing (read only by a press), and a jetpack's fuel but for whether any is left
    // (spent only by a thrust). The tail kept for it, or null; `keep` then keeps one for this state.
    const PlayTail* find(const Player& fighter, int32_t stillFrames, bool fellFar, const int32_t* padAges,
                         int padCount);
    // Keeps `tail` for the state looked up last, with its cells from `firstCell` to `endCell`.
    void keep(const PlayTail& tail, const int16_t* firstCell, const int16_t* endCell);
    // The cells kept with `tail`.
    const int16_t* cellsOf(const PlayTail& tail) const { return cells_.data() + tail.firstCell; }
    void clear();

  private:
    // The fighter's part of a state, with no gaps between its fields, so it compares byte for byte.
    struct Fighter {
        double place[5];
        int32_t fields[16];
    };
    struct Entry {
        Fighter fighter;
        int32_t firstAge; // in ages_
        PlayTail tail;
    };

    std::vector<Entry> entries_;
    std::vector<int32_t> ages_;  // the pads' rests of each entry's state, entry after entry
    std::vector<int16_t> cells_; // the cells of each entry's tail, entry after entry
    std::vector<int32_t> slots_; // a hash table of entries' indices; -1 where empty
    // The state looked up last.
    Fighter looked_{};
    const int32_t* lookedAges_ = nullptr;
    int padCount_ = 0;
    std::size_t lookedSlot_ = 0;
};
