// What a computer player has seen of the other fighter: it acts on how things stood a reaction time
// ago, as a person does, never on the present.
#pragma once

#include <cstdint>
#include <vector>

struct Player;

// The other fighter as it was seen.
struct SeenFighter {
    bool inPlay = false;
    double x = 0;
    double y = 0;
    double vy = 0;
    int32_t health = 0;
    int32_t weapon = -1;
    int32_t facing = 0;
};

class Sight {
  public:
    // Remembers the last `delayFrames` + 1 looks; what it returns lags that many frames behind.
    void start(int delayFrames);
    // Takes this frame's look at `other` and returns the one taken `delayFrames` frames ago (the oldest
    // there is at the start).
    const SeenFighter& look(const Player& other);

  private:
    std::vector<SeenFighter> looks;
    int newest = -1;
    int taken = 0;
};
