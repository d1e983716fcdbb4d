// The command line of an online match: --host [PORT], --join ADDRESS[:PORT], and this machine's one
// player under --computer.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts a program name in front, as main would receive it. The list is taken by value, so the
// insertion leaves the caller's own row unchanged. No null pointer follows the last argument, so
// the count alone marks the end.
CommandLine parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "./Zarbo");
    return parseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(OnlineCommandLineTest, HostAndJoinNameWhereToPlay) {
    // These texts are compared whole, so rewording a message in the parser means changing it here
    // as well.
    const std::string joinFault =
        "--join takes the host's ADDRESS or ADDRESS:PORT, with a port from 1 to 65535";
    const std::string hostFault = "--host takes a port from 0 to 65535";
    const std::string matchFault =
        "--host and --join play a match, not with --replay, --statistics, --check-level or --list-pads";
    const std::string mapFault =
        "--map chooses the level of a match this machine plays or hosts; a joiner plays the host's level";
    // In a row with a fault only the fault is compared, and the columns after it are filler. In
    // the other rows the port of the role not chosen keeps its default: `--host 4000` gives
    // hostPort 4000 and joinPort 25100. Brackets are stripped from an address, so `[::1]:4001`
    // gives "::1" and 4001, while a bare `fe80::1` is taken whole, its colons not read as the
    // start of a port.
    const struct {
        std::vector<const char*> arguments;
        std::string fault;
        OnlineRole role;
        uint16_t hostPort;
        std::string address;
        uint16_t joinPort;
    } cases[] = {
        {{"--host"}, "", OnlineRole::host, 25100, "", 25100},
        {{"--host", "4000"}, "", OnlineRole::host, 4000, "", 25100},
        {{"--host", "65535"}, "", OnlineRole::host, 65535, "", 25100},
        {{"--host", "0"}, "", OnlineRole::host, 0, "", 25100},
        {{"--host", "--computer", "1"}, "", OnlineRole::host, 25100, "", 25100},
        {{"--host", "65536"}, hostFault, OnlineRole::host, 0, "", 0},
        {{"--host", "40x"}, hostFault, OnlineRole::host, 0, "", 0},
        {{"--host", "+40"}, hostFault, OnlineRole::host, 0, "", 0},
        {{"--host", "000004000"}, hostFault, OnlineRole::host, 0, "", 0},
        {{"--join", "192.168.1.20"}, "", OnlineRole::join, 25100, "192.168.1.20", 25100},
        {{"--join", "zarbo.example.org:4000"}, "", OnlineRole::join, 25100, "zarbo.example.org", 4000},
        {{"--join", "[::1]:4001"}, "", OnlineRole::join, 25100, "::1", 4001},
        {{"--join", "[fe80::1]"}, "", OnlineRole::join, 25100, "fe80::1", 25100},
        {{"--join", "fe80::1"}, "", OnlineRole::join, 25100, "fe80::1", 25100},
        {{"--join", "host:1"}, "", OnlineRole::join, 25100, "host", 1},
        {{"--join"}, joinFault, OnlineRole::join, 0, "", 0},
        {{"--join", ""}, joinFault, OnlineRole::join, 0, "", 0},
        {{"--join", "--computer", "1"}, joinFault, OnlineRole::join, 0, "", 0},
        {{"--join", ":4000"}, joinFault, OnlineRole::join, 0, "", 0},
        {{"--join", "host:"}, joinFault, OnlineRole::join, 0, "", 0},
        {{"--join", "host:0"}, joinFault, OnlineRole::join, 0, "", 0},
        {{"--join", "host:65536"}, joinFault, OnlineRole::join, 0, "", 0},
        {{"--join", "[::1]4000"}, joinFault, OnlineRole::join, 0, "", 0},
        {{"--join", "[::1"}, joinFault, OnlineRole::join, 0, "", 0},
        {{"--join", "[]:4000"}, joinFault, OnlineRole::join, 0, "", 0},
        {{"--host", "--join", "a"}, "--host and --join go one at a time", OnlineRole::join, 0, "", 0},
        {{"--join", "a", "--replay", "r.zrp"}, matchFault, OnlineRole::join, 0, "", 0},
        {{"--list-pads", "--host"}, matchFault, OnlineRole::host, 0, "", 0},
        {{"--check-level", "l.map", "--host"}, matchFault, OnlineRole::host, 0, "", 0},
        // The host's level is the match's; a joiner plays it, whatever file it names.
        {{"--host", "--map", "l.map"}, "", OnlineRole::host, 25100, "", 25100},
        {{"--join", "a", "--map", "l.map"}, mapFault, OnlineRole::join, 0, "", 0},
    };
    for (const auto& c : cases) {
        std::string shown;
        // Names the row in a failure message by its arguments, as the rows have no title of their
        // own.
        for (const char* argument : c.arguments)
            shown += std::string(argument) + " ";
        SCOPED_TRACE(shown);
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.fault, c.fault);
        // After a fault the remaining fields are not looked at, so the parser is free to leave
        // anything in them.
        if (!c.fault.empty())
            continue;
        EXPECT_EQ(line.online, c.role);
        EXPECT_EQ(line.hostPort, c.hostPort);
        EXPECT_EQ(line.joinAddress.name, c.address);
        EXPECT_EQ(line.joinAddress.port, c.joinPort);
    }
    // With neither --host nor --join the match stays local, even when other options are given.
    EXPECT_EQ(parse({"--computer", "2"}).online, OnlineRole::none);
}

// Online this machine has one player, options.ini's first: --computer with any value hands it to the
// computer, and --level sets its skill; the second player's choices stay as the file has them.
TEST(OnlineCommandLineTest, TheComputerSteersThisMachinesOnePlayer) {
    // Only the second player is set, to values unlike the computer and hard that the command line
    // asks for, so a choice landing on the wrong player would show.
    Options fromFile;
    fromFile.players[1] = {Control::pad, Skill::easy};
    // "2" and "both" are the telling values: they too must end up on players[0] and leave
    // players[1] alone.
    for (const char* named : {"1", "2", "both"}) {
        SCOPED_TRACE(named);
        for (const char* role : {"--host", "--join"}) {
            std::vector<const char*> arguments{role};
            // --join needs an address right after it; without one, `--computer` would follow and
            // the line would be a fault. The std::string makes this a comparison of text, where
            // two plain pointers would be compared by address.
            if (role == std::string("--join"))
                arguments.push_back("127.0.0.1");
            arguments.insert(arguments.end(), {"--computer", named, "--level", "hard"});
            const CommandLine line = parse(arguments);
            // Stops the whole test at a fault, before a line that failed to parse is applied to
            // any options.
            ASSERT_EQ(line.fault, "") << role;
            // applyCommandLine changes its argument in place, so each pass starts from a fresh
            // copy and nothing carries over from the role or value tried before.
            Options chosen = fromFile;
            applyCommandLine(line, chosen);
            EXPECT_EQ(chosen.players[0].control, Control::computer) << role;
            EXPECT_EQ(chosen.players[0].skill, Skill::hard) << role;
            // Still pad and easy as in `fromFile`, though the line said computer and hard.
            EXPECT_EQ(chosen.players[1].control, Control::pad) << role;
            EXPECT_EQ(chosen.players[1].skill, Skill::easy) << role;
        }
    }
}

} // namespace
