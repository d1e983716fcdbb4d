// The signals a terminal, a pipe or a file-size limit sends the game, turned into ordinary outcomes.
#pragma once

// A write to a closed pipe or past the file-size limit fails like any other write instead of killing
// the game; a message that cannot be written is only lost.
void ignoreWriteSignals();

// A closed terminal (SIGHUP) ends the game with status 0 like Ctrl+C and SIGTERM. Called after SDL has
// started, because the request is passed on to SDL's own handler of SIGTERM.
void endOnHangUp();
