// Start-up of SDL: the window or full screen, the audio device, and the fatal-error exit.
#pragma once

// Writes "Problem: " with SDL's last error and ends the program with status 1.
[[noreturn]] void fatalSdlError();

// Starts SDL's audio and video, sets the caption and the 640 x 480 x 16 video mode into the display slot.
void startVideo();

// Opens the 22050 Hz, 8-bit, mono audio device; on failure sounds are switched off.
void openAudio();
