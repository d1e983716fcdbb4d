// The intro: two pictures slide in and out, then the title of the chosen language stays.
#pragma once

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
