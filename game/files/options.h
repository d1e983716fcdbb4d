// The second settings file, options.ini: the choices beyond settings.ini's ten lines. Every line is
// optional; without the file the game plays as it always has.
#pragma once

#include "input/key_binding.h"
#include "online/host_address.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Who steers a player.
enum class Control : int32_t {
    keyboard,
    computer,
    pad,
};

// How well a computer player plays.
enum class Skill : int32_t {
    easy,
    normal,
    hard,
};

struct PlayerOptions {
    Control control = Control::keyboard;
    Skill skill = Skill::normal;
};

// A person's keyboard keys and game pad.
struct PlayerDevices {
    // The player's own keys as the file names them, unchecked; none means the keys of today.
    std::optional<KeyBinding> keys;
    // The chosen pad's name as ./Zarbo --list-pads prints it; empty when none is chosen.
    std::string pad;
};

// The loudest a volume goes, in per cent; the game's sounds and music as they always were.
constexpr int32_t fullVolume = 100;

// The largest window a player may choose, in times 640 x 480.
constexpr int32_t largestWindowScale = 3;

// The most replays a player may ask the launcher to keep.
constexpr int32_t mostKeptReplays = 999;

// Whether the launcher's Online page was last left hosting a match or joining one.
enum class OnlineWay : int32_t {
    host,
    join,
};

// The longest host address the Online page keeps, in bytes: a host name's 253 with room to spare.
constexpr size_t longestOnlineAddress = 255;

// The launcher's Online page as it was last left, so that the same friend is found again: the way, the
// host's address (as the page's box held it; "" for none) and the port.
struct OnlinePageChoice {
    OnlineWay way = OnlineWay::host;
    std::string address;
    int32_t port = defaultOnlinePort;
};

// Whether an address may be kept for the Online page: at most longestOnlineAddress bytes of UTF-8 text
// without blanks or control characters.
bool keepableOnlineAddress(const std::string& address);

struct Options {
    PlayerOptions players[2];
    PlayerDevices devices[2];
    // How loud the sounds and the level music play, 0 to fullVolume per cent; the player's own, so a
    // replay keeps the watcher's.
    int32_t soundVolume = fullVolume;
    int32_t musicVolume = fullVolume;
    // How many times 640 x 480 the window is, 1 to largestWindowScale; 0 for the largest that fits.
    int32_t windowScale = 0;
    // How many of the newest replays the launcher keeps, deleting older ones, 1 to mostKeptReplays; 0
    // keeps them all. The game itself does not read it.
    int32_t keptReplays = 0;
    // The launcher's alone: the game reads it only to pass over it in silence, and never keeps it.
    OnlinePageChoice online;
};

extern Options options;

// The choices in the text of an options file, starting from the defaults. Each line that is neither
// blank, a # comment nor a known choice with a known value is left out and described in `ignored`.
Options parseOptions(const std::string& text, std::vector<std::string>& ignored);

// The file's text for the given choices, as the launcher writes it (LF line ends).
std::string formatOptions(const Options& chosen);

// How many choices a line may name: each player's control, skill, keys and pad, then the two volumes,
// the window's scale, the kept replays and the Online page's way, address and port, in the order the
// launcher writes them.
constexpr int choiceCount = 15;

// The choice a line's key names ("keys1", "volume"), or -1.
int choiceNamed(const std::string& key);

// The line that holds the choice's value in `chosen` ("keys1=106 108 105 32"), or "" when the value is
// the one the game takes without a line.
std::string choiceLine(const Options& chosen, int choice);

// One line of an options file as the reader took it.
struct OptionsLine {
    int number;             // counted from 1
    std::string_view bytes; // the line as it stands, without its line feed
    int choice;             // the choice it names, or -1 (a blank line, a comment, an unknown key)
    const char* fault;      // why it is left out; null when it was taken, or is blank or a comment
};

// Reads the text line by line into `chosen`, later lines winning, and hands each line to `seen`.
void readOptionsLines(const std::string& text, Options& chosen,
                      const std::function<void(const OptionsLine&)>& seen);

// Fills `options` from options.ini in the current directory when it is there, read with the bounds of
// settings.ini; names on standard error each line it ignored, or the file when it is there but cannot
// be read. The Online page's choice is left out, so that a replay or the other machine never gets the
// address of whoever was played last.
void readOptions();

// The names a skill goes by in the file and on the command line.
const char* skillName(Skill skill);
std::optional<Skill> skillNamed(const std::string& name);
