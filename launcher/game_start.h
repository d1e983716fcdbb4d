// Starting the game as a process of its own, and reaping the games that have ended.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// What a start did: the game's process id, or -1 with the reason in `error`; and the output files the
// running game could not be given, whose stream goes nowhere instead.
struct GameStart {
    pid_t pid = -1;
    std::string error;
    std::vector<std::string> lostLogs;
};

// Starts `program`, a file in the current directory, with `arguments`, without a shell and without
// waiting for it. Its standard output and standard error go to stdout.txt and stderr.txt in the current
// directory, which the previous game's messages keep until the new game runs; its standard input is
// /dev/null.
GameStart startGame(const std::string& program, const std::vector<std::string>& arguments = {});

// Collects every started game that has ended, so none is left as a zombie; returns how many still run.
int reapFinishedGames();

// Whether the game started as `pid` still runs, once the games that have ended are collected.
bool gameRuns(pid_t pid);

// Sends `signal` to the game started as `pid` if it has not been collected yet, so never to a process that
// took its number since; returns whether it was sent.
bool signalGame(pid_t pid, int signal);
