// ./Zarbo --check-level FILE: the level check of a level file, printed for the level editor to read.
#pragma once

#include <cstdio>

// Checks the level file at `path`, with the tile sheets of the game folder (the working directory's
// gfx/), and prints to `out`:
//     zarbo-level-check 1
//     error COLUMN ROW TEXT      a problem that stops the level being played well
//     warning COLUMN ROW TEXT    a problem worth a look
//     reach COLUMN ROW           a cell a fighter gets to on foot from the spawn points
//     end
// COLUMN and ROW are 0-based, "- -" for the whole level. 0 when the level was checked; 1, with the
// reason on standard error and nothing on `out`, when the file or the sheets cannot be read. Starts
// neither video nor sound.
int runLevelCheck(const char* path, std::FILE* out);
