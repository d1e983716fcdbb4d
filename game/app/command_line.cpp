// Parsing the game's command line.
#include "app/command_line.h"

#include <cstdio>

// Turns the program's arguments into a CommandLine and lays the result over settings read
// elsewhere. Parsing prints nothing and ends nothing: a bad argument leaves a sentence in `fault`,
// so a caller has to look at `fault` and `help` before using the other fields. Single arguments
// are judged first, in one pass from left to right, and combinations only after that pass, so the
// order of options does not change which ones may go together. The two applyCommandLine overloads
// then overwrite just what the command line names and leave the rest as it was read.
const char usageText[] = "Usage: ./Zarbo [--computer 1|2|both] [--level easy|normal|hard]\n"
                         "                     [--map FILE]\n"
                         "       ./Zarbo --host [PORT] | --join ADDRESS[:PORT]  [--computer 1] [--level L]\n"
                         "       ./Zarbo --replay FILE | --statistics FILE | --list-pads\n"
                         "       ./Zarbo --check-level FILE\n"
                         "Plays the match set in settings.ini (the launcher writes it) and options.ini.\n"
                         "  --computer 1|2|both  the computer steers player 1, player 2 or both\n"
                         "  --level LEVEL        how well the computer plays: easy, normal or hard\n"
                         "                       (for the computers named with --computer, or else every\n"
                         "                       computer player of options.ini)\n"
                         "  --map FILE           plays the level FILE instead of settings.ini's\n"
                         "  --host [PORT]        waits for one other player on UDP port PORT (25100 when\n"
                         "                       none is given; 0 lets the system choose one) and plays an\n"
                         "                       online match as player 1, with this settings.ini's level,\n"
                         "                       kill limit, frame-rate limit, name and picture\n"
                         "  --join ADDRESS[:PORT]\n"
                         "                       joins the host at ADDRESS (a name or an IPv4 address;\n"
                         "                       port 25100 when none is given) as player 2, with this\n"
                         "                       settings.ini's name and picture. Online, this machine's\n"
                         "                       one player steers as options.ini's player 1 (its keys or\n"
                         "                       pad), whichever fighter it has; with --computer (1, 2 or\n"
                         "                       both alike) the computer steers it\n"
                         "  --list-pads          prints the name of each connected game pad, one a line, as\n"
                         "                       options.ini's pad1 and pad2 take it, and ends\n"
                         "  --replay FILE        shows a recorded match again: Space pauses, Right steps\n"
                         "                       one frame while paused, 1, 2 and 4 choose the speed,\n"
                         "                       Escape stops\n"
                         "  --statistics FILE    prints a recorded match's statistics and ends\n"
                         "  --check-level FILE   prints what the level check finds in a level file (its\n"
                         "                       problems and the cells a fighter can reach) and ends\n"
                         "  --help               prints this and ends\n";

// The loop stops at the first fault or at --help, so whichever comes first decides: "--help
// --bogus" gives help with no fault, while "--bogus --help" gives a fault and leaves `help` false.
// It starts at 1 because argv[0] is the program's name.
CommandLine parseCommandLine(int argc, const char* const argv[]) {
    CommandLine line;
    bool hosting = false;
    bool joining = false;
    for (int i = 1; i < argc && line.fault.empty() && !line.help; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        // The next argument is looked at for every option, but it is used up only where a branch
        // advances `i`. As the last argument has no successor, its value is empty, which the
        // branches that need a path or a player report as a fault.
        const std::string value = hasValue ? argv[i + 1] : "";
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--list-pads") {
            line.listPads = true;
        } else if (argument == "--computer") {
            // Flags are only ever set here, so repeats add up: "--computer 1 --computer 2" gives
            // the same as "--computer both".
            if (value == "1" || value == "both")
                line.computer[0] = true;
            if (value == "2" || value == "both")
                line.computer[1] = true;
            if (value != "1" && value != "2" && value != "both")
                line.fault = "--computer takes 1, 2 or both";
            // Skips the value, which the loop would otherwise read as an option of its own. With
            // the value missing this steps past argc, which the loop's `<` test ends cleanly.
            ++i;
        } else if (argument == "--level") {
            // Unlike --computer, a repeated --level replaces the earlier one.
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
            // The length test above uses >= because the array must also hold the terminating zero:
            // a path exactly as long as the array is refused, one byte less fits. That is what
            // lets the copy into Settings keep the whole path.
            ++i;
        } else if (argument == "--check-level") {
            line.checkLevelPath = value;
            if (value.empty())
                line.fault = "--check-level takes the path of a level file";
            ++i;
        } else if (argument == "--host") {
            hosting = true;
            // The port is optional: a next argument that is not an option is it.
            if (hasValue && value.rfind("-", 0) != 0) {
                // Only a following argument without a leading dash gets here, so "--host --level
                // hard" keeps the default port and leaves --level for the next turn, while "--host
                // abc" is a fault and not an unknown argument.
                const std::optional<uint16_t> port = parsePort(value, true);
                if (!port)
                    line.fault = "--host takes a port from 0 to 65535";
                line.hostPort = port.value_or(defaultOnlinePort);
                ++i;
            }
        } else if (argument == "--join") {
            joining = true;
            const std::optional<HostAddress> address =
                value.rfind("-", 0) == 0 ? std::nullopt : parseHostAddress(value);
            // A leading dash counts as no address, so in "--join --computer 1" the option is not
            // mistaken for a host name; the fault speaks of --join instead.
            if (!address)
                line.fault = "--join takes the host's ADDRESS or ADDRESS:PORT, with a port from 1 to 65535";
            line.joinAddress = address.value_or(HostAddress{});
            ++i;
        } else {
            line.fault = "unknown argument: " + argument;
        }
    }
    // Each of these ends the program its own way, and none of them plays a match to choose players for.
    const int ends = line.listPads + !line.replayPath.empty() + !line.statisticsPath.empty() +
                     !line.checkLevelPath.empty();
    // With both --host and --join given this says host, but the first check below turns that pair
    // into a fault.
    line.online = hosting ? OnlineRole::host : joining ? OnlineRole::join : OnlineRole::none;
    // One fault is reported at most: each check runs only when no earlier one has spoken, so a
    // fault from the loop is never overwritten, and --help silences them all. Order matters where
    // two checks would fit. For example, "--replay a --list-pads --level easy" makes `ends` 2 and
    // is told that those go one at a time; "--replay a --level easy" makes it 1 and gets the
    // message about choosing players.
    if (line.fault.empty() && !line.help && hosting && joining)
        line.fault = "--host and --join go one at a time";
    else if (line.fault.empty() && !line.help && line.online != OnlineRole::none && ends > 0)
        line.fault = "--host and --join play a match, not with --replay, --statistics, --check-level or "
                     "--list-pads";
    else if (line.fault.empty() && !line.help && joining && !line.mapPath.empty())
        line.fault = "--map chooses the level of a match this machine decides; a joiner plays the host's";
    else if (line.fault.empty() && !line.help && ends > 1)
        line.fault = "--replay, --statistics, --check-level and --list-pads go one at a time";
    else if (line.fault.empty() && !line.help && ends == 1 &&
             (line.computer[0] || line.computer[1] || line.skill))
        line.fault = "--computer and --level choose players for a match to play, not for --replay, "
                     "--statistics, --check-level or --list-pads";
    else if (line.fault.empty() && !line.help && ends == 1 && !line.mapPath.empty())
        line.fault = "--map chooses the level of a match to play, not for --replay, --statistics, "
                     "--check-level or --list-pads";
    // Online, the one player of this machine is the first of options.ini, whatever --computer names.
    if (line.online != OnlineRole::none && (line.computer[0] || line.computer[1])) {
        // So "--join HOST --computer 2" ends as {true, false}, the same as with 1 or both.
        // Clearing the second flag also keeps applyCommandLine from handing options.ini's player 2
        // to the computer.
        line.computer[0] = true;
        line.computer[1] = false;
    }
    return line;
}

// A player can be given to the computer here but never taken back from it: one not named keeps the
// control read from options.ini.
void applyCommandLine(const CommandLine& line, Options& chosen) {
    const bool anyNamed = line.computer[0] || line.computer[1];
    for (int player = 0; player < 2; ++player) {
        PlayerOptions& choice = chosen.players[player];
        if (line.computer[player])
            choice.control = Control::computer;
        // Has to come after the control is set, since it reads it. With both players computers in
        // options.ini, "--computer 1 --level hard" makes only the first hard and the second keeps
        // its own skill; "--level hard" alone names nobody and makes both hard. A player the
        // computer does not steer keeps its skill either way.
        if (line.skill && choice.control == Control::computer && (line.computer[player] || !anyNamed))
            choice.skill = *line.skill;
    }
}

// An empty path means --map was not given, and the level read from settings.ini stays.
void applyCommandLine(const CommandLine& line, Settings& read) {
    if (!line.mapPath.empty())
        std::snprintf(read.levelPath, sizeof read.levelPath, "%s", line.mapPath.c_str());
}
