// The start of an online match: reaching the other machine as the command line says, with the waiting
// screen shown and Escape to cancel, the handshake, and this machine's one player seated.
#pragma once

#include "app/command_line.h"
#include "input/controls.h"
#include "online/enet_link.h"
#include "online/messages.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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

// How the computer's moves of the match's level are got ready while the two sides talk: `prepare` works
// until about the time given and says whether there is more to do, `prepareFor` starts on the level the
// host's header brought. The controls' own unless a test stands in for them.
struct MovePreparation {
    std::function<bool(std::chrono::steady_clock::time_point until)> prepare = prepareControls;
    std::function<void(const std::string& levelBytes)> prepareFor = prepareControlsFor;
};

// Reaches the other machine and agrees the match; settings then hold the match's names, pictures, level,
// kill limit and frame-rate limit (this machine keeps its sounds, window and language), matchSeed its
// seed, and options this machine's player at its fighter. Nothing when no match starts: the reason is
// said on standard output (the status line) and standard error, and `exitStatus` is the program's. Each
// side answers (the host the hello, the joiner the header) only once `preparation` has its moves ready.
std::optional<OnlineStart> startOnline(const CommandLine& line, int& exitStatus,
                                       const MovePreparation& preparation = {});
