// The start of an online match: reaching the other machine as the command line says, with the waiting
// screen shown and Escape to cancel, the handshake, and this machine's one player seated.
#pragma once

#include "app/command_line.h"
#include "online/enet_link.h"
#include "online/messages.h"

#include <memory>
#include <optional>

// An online match about to start at frame 0 on both machines.
struct OnlineStart {
    std::unique_ptr<EnetLink> link;
    MatchHeader header; // the host's match, both players' names and pictures in it
    int localPlayer;    // the fighter this machine steers: 0 for the host, 1 for the joiner
};

// Seats this machine's one player, options.ini's first, at fighter `local`: its pad opened or its keys
// settled as player 1's (today's or its own), whichever fighter it steers; `options` then hold it at
// that fighter's place and the other fighter as nobody's (steered by the other machine).
void seatLocalPlayer(int local);

// Reaches the other machine and agrees the match; settings then hold the match's names, pictures, level,
// kill limit and frame-rate limit (this machine keeps its sounds, window and language), matchSeed its
// seed, and options this machine's player at its fighter. Nothing when no match starts: the reason is
// said on standard output (the status line) and standard error, and `exitStatus` is the program's.
std::optional<OnlineStart> startOnline(const CommandLine& line, int& exitStatus);
