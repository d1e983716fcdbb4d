// The intro: two pictures slide in and out, then the title of the chosen language stays.
#pragma once

#include <chrono>
#include <functional>

// Where the intro stands: the counter runs from 400 down to 0 while the pictures slide in, pauses,
// then runs back up to 400 while they slide out and the title comes in.
struct IntroState {
    int counter = 400;
    bool slidingOut = false;
};

// One turn of the intro after its event check: count, pause at the turning point, draw and show the
// frame, wait 10 ms. False after the last turn.
bool playIntroTurn(IntroState& state);

// Plays the intro until its end or until a key is released.
void playIntro();

// Blocks until any key is released.
void waitForKeyRelease();

// Work that may use the intro's waits and the wait for the key after it: it runs until about `until`
// and says whether it has more to do.
using WaitWork = std::function<bool(std::chrono::steady_clock::time_point until)>;
// Hands the waits of the intro and of waitForKeyRelease to `work` until it has no more to do. The
// intro's frames keep their times: the work takes a wait's time, never more than it can.
void useWaitsFor(WaitWork work);
