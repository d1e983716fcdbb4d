// Starting the game as a process of its own, and reaping the games that have ended.
#pragma once

#include <string>
#include <sys/types.h>

// Starts `program`, a file in the current directory, without a shell and without waiting for it. Its
// standard output and standard error go to stdout.txt and stderr.txt in the current directory, emptied
// first; its standard input is /dev/null. Returns the process id, or -1 with the reason in `error`.
pid_t startGame(const std::string& program, std::string& error);

// Collects every started game that has ended, so none is left as a zombie; returns how many still run.
int reapFinishedGames();
