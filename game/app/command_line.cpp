// Parsing the game's command line.
#include "app/command_line.h"

#include <cstdio>

const char usageText[] = "Usage: ./Zarbo [--computer 1|2|both] [--level easy|normal|hard]\n"
                         "                     [--map FILE]\n"
                         "       ./Zarbo --replay FILE | --statistics FILE | --list-pads\n"
                         "       ./Zarbo --check-level FILE\n"
                         "Plays the match set in settings.ini (the launcher writes it) and options.ini.\n"
                         "  --computer 1|2|both  the computer steers player 1, player 2 or both\n"
                         "  --level LEVEL        how well the computer plays: easy, normal or hard\n"
                         "                       (for the computers named with --computer, or else every\n"
                         "                       computer player of options.ini)\n"
                         "  --map FILE           plays the level FILE instead of settings.ini's\n"
                         "  --list-pads          prints the name of each connected game pad, one a line, as\n"
                         "                       options.ini's pad1 and pad2 take it, and ends\n"
                         "  --replay FILE        shows a recorded match again: Space pauses, Right steps\n"
                         "                       one frame while paused, 1, 2 and 4 choose the speed,\n"
                         "                       Escape stops\n"
                         "  --statistics FILE    prints a recorded match's statistics and ends\n"
                         "  --check-level FILE   prints what the level check finds in a level file (its\n"
                         "                       problems and the cells a fighter can reach) and ends\n"
                         "  --help               prints this and ends\n";

CommandLine parseCommandLine(int argc, const char* const argv[]) {
    CommandLine line;
    for (int i = 1; i < argc && line.fault.empty() && !line.help; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string value = hasValue ? argv[i + 1] : "";
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--list-pads") {
            line.listPads = true;
        } else if (argument == "--computer") {
            if (value == "1" || value == "both")
                line.computer[0] = true;
            if (value == "2" || value == "both")
                line.computer[1] = true;
            if (value != "1" && value != "2" && value != "both")
                line.fault = "--computer takes 1, 2 or both";
            ++i;
        } else if (argument == "--level") {
            line.skill = skillNamed(value);
            if (!line.skill)
                line.fault = "--level takes easy, normal or hard";
            ++i;
        } else if (argument == "--replay" || argument == "--statistics") {
            (argument == "--replay" ? line.replayPath : line.statisticsPath) = value;
            if (value.empty())
                line.fault = argument + " takes the path of a replay file";
            ++i;
        } else if (argument == "--map") {
            line.mapPath = value;
            if (value.empty())
                line.fault = "--map takes the path of a level file";
            else if (value.size() >= sizeof Settings::levelPath)
                line.fault = "--map takes a path of at most " +
                             std::to_string(sizeof Settings::levelPath - 1) + " bytes";
            ++i;
        } else if (argument == "--check-level") {
            line.checkLevelPath = value;
            if (value.empty())
                line.fault = "--check-level takes the path of a level file";
            ++i;
        } else {
            line.fault = "unknown argument: " + argument;
        }
    }
    // Each of these ends the program its own way, and none of them plays a match to choose players for.
    const int ends = line.listPads + !line.replayPath.empty() + !line.statisticsPath.empty() +
                     !line.checkLevelPath.empty();
    if (line.fault.empty() && !line.help && ends > 1)
        line.fault = "--replay, --statistics, --check-level and --list-pads go one at a time";
    else if (line.fault.empty() && !line.help && ends == 1 &&
             (line.computer[0] || line.computer[1] || line.skill))
        line.fault = "--computer and --level choose players for a match to play, not for --replay, "
                     "--statistics, --check-level or --list-pads";
    else if (line.fault.empty() && !line.help && ends == 1 && !line.mapPath.empty())
        line.fault = "--map chooses the level of a match to play, not for --replay, --statistics, "
                     "--check-level or --list-pads";
    return line;
}

void applyCommandLine(const CommandLine& line, Options& chosen) {
    const bool anyNamed = line.computer[0] || line.computer[1];
    for (int player = 0; player < 2; ++player) {
        PlayerOptions& choice = chosen.players[player];
        if (line.computer[player])
            choice.control = Control::computer;
        if (line.skill && choice.control == Control::computer && (line.computer[player] || !anyNamed))
            choice.skill = *line.skill;
    }
}

void applyCommandLine(const CommandLine& line, Settings& read) {
    if (!line.mapPath.empty())
        std::snprintf(read.levelPath, sizeof read.levelPath, "%s", line.mapPath.c_str());
}
