// The game's command line: choices for players who start ./Zarbo themselves, over options.ini's.
#pragma once

#include "files/options.h"
#include "files/settings.h"
#include "online/host_address.h"

#include <optional>
#include <string>

// Whether this machine plays an online match, and its part in it.
enum class OnlineRole {
    none,
    host, // waits for the other player on `port`
    join, // joins the host at `address`
};

struct CommandLine {
    bool help = false;
    bool listPads = false;      // print the connected pads' names and end
    std::string fault;          // why the arguments cannot be used; empty when they can
    bool computer[2] = {};      // players the computer steers
    std::optional<Skill> skill; // for the computers named here, or every computer when none is
    std::string replayPath;     // a recorded match to watch instead of playing one
    std::string statisticsPath; // a recorded match whose statistics to print
    std::string mapPath;        // a level file to play instead of settings.ini's level
    std::string checkLevelPath; // a level file whose level check to print
    OnlineRole online = OnlineRole::none;
    uint16_t hostPort = defaultOnlinePort; // the port to listen on, with --host
    HostAddress joinAddress;               // the host to join, with --join
};

CommandLine parseCommandLine(int argc, const char* const argv[]);

// Lays the command line's choices over the ones read from options.ini. In an online match this machine
// has one player, options.ini's first, and --computer with any value hands it to the computer.
void applyCommandLine(const CommandLine& line, Options& chosen);

// Lays the command line's level over the one read from settings.ini; the match and its replay then take
// their level from that path as from settings.ini's own.
void applyCommandLine(const CommandLine& line, Settings& read);

// What --help prints.
extern const char usageText[];
