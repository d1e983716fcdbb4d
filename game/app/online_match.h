// The online match played at the screen: the start agreed with the other machine, the frame loop with
// this machine's player and the rollback session as its source, the recording of the confirmed
// commands, and the victory screen.
#pragma once

#include "app/command_line.h"

// Plays the online match the command line asks for (the settings, options and assets in place) and
// gives the program's exit status: 0 when a match was played (also one the other side left, or whose
// worlds differed: its replay is kept), 1 when none started.
int playOnline(const CommandLine& line);
