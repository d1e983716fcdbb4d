// Start-up of SDL: the window or full screen, the audio device, and the two ways the program ends early.
#pragma once

union SDL_Event;

// Writes "Problem: " with SDL's last error and ends the program with status 1.
[[noreturn]] void fatalSdlError();

// Starts SDL's video, sets the caption and the 640 x 480 x 16 video mode into the display slot.
// A start on a driver without a screen, which SDL falls back to when there is no display and no driver
// was asked for, counts as a failed start.
void startVideo();

// Starts SDL's audio and opens the 22050 Hz, 8-bit, mono audio device; on failure sounds are switched off.
void openAudio();

// Takes the requests every loop of the game answers alike: a request to close the game (the window's
// close box, Ctrl+C in the terminal, SIGTERM or a closed terminal) ends the program with status 0;
// Alt+Enter, and F11 unless `f11Free` is false (in play, where a player has it as a key), switch between
// the window and full screen; an exposed window is shown again. True
// when the event was such a key, or the release of one: the loop then passes over it, so it neither
// ends the intro nor counts in play.
bool takeWindowRequest(const SDL_Event& event, bool f11Free = true);
