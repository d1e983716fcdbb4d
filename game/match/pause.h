// Pausing a match: Pause, or P where no player steers with it, stops play until pressed again.
#pragma once

// Whether a key-down of `key` pauses the match, and ends the pause: Pause always; P unless it is one
// of a keyboard player's keys.
bool isPauseKey(int key);

// Whether the last drain of events took a key-down that pauses the match.
bool pauseRequested();

// Shows the match's last frame marked as paused until a pause key is pressed again (true) or Escape
// (false); a request to close the game ends it as ever. No frame of play passes meanwhile: nothing is
// read as a command, recorded or advanced.
bool holdPaused();
