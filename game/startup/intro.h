// The intro: two pictures slide in and out, then the title of the chosen language stays.
#pragma once

// Plays the intro until its end or until a key is released.
void playIntro();

// Blocks until any key is released.
void waitForKeyRelease();
