// Reading and writing options.ini: "key=value" lines, later lines win, anything else is named and left out.
#include "files/options.h"

#include "files/file_read.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns the text of an options file into an Options and back, one key=value line at a time. The
// table `choices` pairs each key with a function that checks and stores a value and one that gives
// the text to write. readOptionsLines splits the text, finds the row and reports each line to a
// callback; parseOptions collects the refused lines from it, and readOptions stores the result in
// this global, which holds the defaults until then. choiceLine goes the other way, and
// formatOptions joins its lines. A row's index is the choice number callers pass around.
Options options;

namespace {

constexpr const char* optionsFile = "options.ini";
// A file full of nonsense is described by its first lines only.
constexpr size_t mostLinesNamed = 10;
// Counted in bytes, so a character of several bytes uses up several of them.
constexpr size_t excerptLength = 40;

struct Named {
    const char* name;
    int32_t value;
};

const Named controlNames[] = {{"keyboard", static_cast<int32_t>(Control::keyboard)},
                              {"computer", static_cast<int32_t>(Control::computer)},
                              {"pad", static_cast<int32_t>(Control::pad)}};
const Named skillNames[] = {{"easy", static_cast<int32_t>(Skill::easy)},
                            {"normal", static_cast<int32_t>(Skill::normal)},
                            {"hard", static_cast<int32_t>(Skill::hard)}};

// Compares exactly, so "Hard" does not find "hard". The result points into the table itself and
// stays valid as long as the table does.
template <size_t N> const Named* lookUp(const Named (&names)[N], const std::string& name) {
    for (const Named& named : names)
        if (name == named.name)
            return &named;
    return nullptr;
}

// Null for a value without a row. controlValue builds a std::string straight from the result,
// which must not be null, so a new enumerator needs its row here too.
template <size_t N> const char* nameOf(const Named (&names)[N], int32_t value) {
    for (const Named& named : names)
        if (named.value == value)
            return named.name;
    return nullptr;
}

// Strips the carriage return as well, so a file with CRLF line ends reads like one with LF. Blanks
// inside the text stay, as a pad's name may hold some.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r";
    const size_t start = text.find_first_not_of(blanks);
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

// A short printable excerpt of a line for a message: a line may be a megabyte of binary.
std::string excerpt(const std::string& line) {
    std::string shown;
    for (size_t i = 0; i < line.size() && i < excerptLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        shown += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    }
    if (line.size() > excerptLength)
        shown += "...";
    return shown;
}

// Four whole decimal numbers apart by blanks, each a possible key symbol; whether each key exists is
// for the game to judge.
std::optional<KeyBinding> keysNamed(const std::string& value) {
    // The parsing below works on a C string and would stop at a zero byte, taking the line without
    // looking at what follows it.
    if (value.find('\0') != std::string::npos)
        return std::nullopt;
    int numbers[4];
    const char* next = value.c_str();
    for (int& number : numbers) {
        while (*next == ' ' || *next == '\t')
            ++next;
        // strtol would itself skip other white space and accept a sign; asking for a digit first
        // rules both out, so `read` is never negative.
        if (*next < '0' || *next > '9')
            return std::nullopt;
        char* end = nullptr;
        // strtol sets errno on overflow but never clears it, so a value left by an earlier call
        // would refuse a good number.
        errno = 0;
        const long read = std::strtol(next, &end, 10);
        // The range is checked while the number is still a long, before the cast to int. The
        // character after it must end the number: "12x" is refused at the x.
        if (errno != 0 || read >= keyCount || (*end != '\0' && *end != ' ' && *end != '\t'))
            return std::nullopt;
        number = static_cast<int>(read);
        next = end;
    }
    // The value arrives trimmed, so anything left is a fifth entry: "1 2 3 4 5" stops here at the
    // blank before the 5.
    if (*next != '\0')
        return std::nullopt;
    // Filled by position: "106 108 105 32" gives 106, 108, 105 and 32 in that order. keysValue has
    // to write the members in the same order, or a saved line would read back as other keys.
    return KeyBinding{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// A volume: a whole number of per cent from 0 to fullVolume in plain digits.
// A whole number from 0 to `highest` (at most four digits), written without sign or blanks.
std::optional<int32_t> wholeNumberNamed(const std::string& value, int32_t highest) {
    // The length limit keeps atoi far from overflow, as 9999 is the largest it can see. Leading
    // zeros count as digits: "0050" is 50, "00050" is refused.
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int32_t number = std::atoi(value.c_str());
    if (number > highest)
        return std::nullopt;
    return number;
}

// Like the other functions that take a value, it stores only after the check has passed, so a
// refused line leaves what an earlier line chose.
const char* takeControl(Options& chosen, int player, const std::string& value) {
    const Named* named = lookUp(controlNames, value);
    if (!named)
        return "not keyboard, pad or computer";
    chosen.players[player].control = static_cast<Control>(named->value);
    return nullptr;
}

// Gives a name even for the default, so formatOptions writes a control line for both players; the
// skills are handled the same way.
std::string controlValue(const Options& chosen, int player) {
    return nameOf(controlNames, static_cast<int32_t>(chosen.players[player].control));
}

const char* takeSkill(Options& chosen, int player, const std::string& value) {
    const std::optional<Skill> skill = skillNamed(value);
    if (!skill)
        return "not easy, normal or hard";
    chosen.players[player].skill = *skill;
    return nullptr;
}

std::string skillValue(const Options& chosen, int player) {
    return skillName(chosen.players[player].skill);
}

const char* takeKeys(Options& chosen, int player, const std::string& value) {
    const std::optional<KeyBinding> keys = keysNamed(value);
    if (!keys)
        return "not four key numbers";
    // Only the form and range of the numbers were checked. Clashes between the two players' keys
    // are settled by the callers, as survey does through settleKeys.
    chosen.devices[player].keys = keys;
    return nullptr;
}

// Today's keys need no line.
std::string keysValue(const Options& chosen, int player) {
    const std::optional<KeyBinding>& keys = chosen.devices[player].keys;
    if (!keys)
        return {};
    return std::to_string(keys->left) + " " + std::to_string(keys->right) + " " + std::to_string(keys->jump) +
           " " + std::to_string(keys->fire);
}

// Takes any text, the empty one too: "pad1=" after an earlier pad1 line clears the pad again.
const char* takePad(Options& chosen, int player, const std::string& value) {
    chosen.devices[player].pad = value;
    return nullptr;
}

std::string padValue(const Options& chosen, int player) {
    return chosen.devices[player].pad;
}

// Serves two rows of the table: `which` is 0 for "volume" and 1 for "music". The words of the
// refusal spell out fullVolume's number and must change with it.
const char* takeVolume(Options& chosen, int which, const std::string& value) {
    const std::optional<int32_t> volume = wholeNumberNamed(value, fullVolume);
    if (!volume)
        return "not a whole number from 0 to 100";
    (which == 0 ? chosen.soundVolume : chosen.musicVolume) = *volume;
    return nullptr;
}

// Full volumes need no line, so a file without a chosen volume stays as it was.
std::string volumeValue(const Options& chosen, int which) {
    const int32_t volume = which == 0 ? chosen.soundVolume : chosen.musicVolume;
    return volume == fullVolume ? std::string() : std::to_string(volume);
}

const char* takeScale(Options& chosen, int, const std::string& value) {
    // One character compared as a digit, which works only while largestWindowScale is below 10.
    // "0" is refused, so the largest fitting window is asked for by leaving the line out.
    if (value.size() != 1 || value[0] < '1' || value[0] > '0' + largestWindowScale)
        return "not 1, 2 or 3";
    chosen.windowScale = value[0] - '0';
    return nullptr;
}

std::string scaleValue(const Options& chosen, int) {
    return chosen.windowScale == 0 ? std::string() : std::to_string(chosen.windowScale);
}

// Unlike the scale, "replays=0" is accepted; it means the same as no line, and replaysValue then
// writes none.
const char* takeReplays(Options& chosen, int, const std::string& value) {
    const std::optional<int32_t> kept = wholeNumberNamed(value, mostKeptReplays);
    if (!kept)
        return "not a whole number from 0 to 999";
    chosen.keptReplays = *kept;
    return nullptr;
}

std::string replaysValue(const Options& chosen, int) {
    return chosen.keptReplays == 0 ? std::string() : std::to_string(chosen.keptReplays);
}

const Named onlineWayNames[] = {{"host", static_cast<int32_t>(OnlineWay::host)},
                                {"join", static_cast<int32_t>(OnlineWay::join)}};

const char* takeOnlineWay(Options& chosen, int, const std::string& value) {
    const Named* named = lookUp(onlineWayNames, value);
    if (!named)
        return "not host or join";
    chosen.online.way = static_cast<OnlineWay>(named->value);
    return nullptr;
}

// Hosting, the page's first way, needs no line.
std::string onlineWayValue(const Options& chosen, int) {
    // The word must stay the one onlineWayNames lists for joining, or the written line would be
    // refused on reading.
    return chosen.online.way == OnlineWay::host ? std::string() : "join";
}

const char* takeOnlineAddress(Options& chosen, int, const std::string& value) {
    if (!keepableOnlineAddress(value))
        return "not a host address of at most 255 bytes of text";
    chosen.online.address = value;
    return nullptr;
}

std::string onlineAddressValue(const Options& chosen, int) {
    return chosen.online.address;
}

const char* takeOnlinePort(Options& chosen, int, const std::string& value) {
    // Five digits at most keep atoi within range: "99999" is read and then refused as too high.
    // Text that is not all digits becomes port 0 and fails the same test.
    const bool digits =
        !value.empty() && value.size() <= 5 && value.find_first_not_of("0123456789") == std::string::npos;
    const int32_t port = digits ? std::atoi(value.c_str()) : 0;
    if (port < 1 || port > 65535)
        return "not a port from 1 to 65535";
    chosen.online.port = port;
    return nullptr;
}

std::string onlinePortValue(const Options& chosen, int) {
    return chosen.online.port == defaultOnlinePort ? std::string() : std::to_string(chosen.online.port);
}

// The length of the UTF-8 sequence of a printable character that starts at `at`, or 0: a control
// character, a blank (a space, a tab, a no-break space), a stray or overlong byte, a cut sequence, a
// surrogate or a code past U+10FFFF.
size_t printableCharacter(const std::string& text, size_t at) {
    const unsigned char first = static_cast<unsigned char>(text[at]);
    if (first < 0x80)
        return first > ' ' && first != 0x7F ? 1 : 0;
    // The first byte tells the length. 0x80 to 0xBF only continue a character, and 0xC0 and 0xC1
    // could only begin overlong forms, so all of these give 0.
    const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
    if (length == 0 || first > 0xF4 || at + length > text.size())
        return 0;
    // Keeps the payload bits of the first byte: 5, 4 or 3 of them for a length of 2, 3 or 4. The
    // bytes C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9.
    uint32_t code = first & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    // The smallest code that needs each length, indexed by the length. E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF ||
        (code >= 0x80 && code < 0xA0) || code == 0xA0)
        return 0;
    return length;
}

// One choice a line may name: how its value is taken (the reason it cannot be, or null) and how it is
// written ("" when it needs no line). `which` is the player, or which of the two volumes.
struct Choice {
    const char* key;
    int which;
    // Must leave `chosen` alone when it returns a reason; the reason has to outlive the call, and
    // string literals do.
    const char* (*take)(Options& chosen, int which, const std::string& value);
    // Whatever it returns, if not empty, must be something `take` accepts, so that a written file
    // reads back as the same choices.
    std::string (*value)(const Options& chosen, int which);
};

// In the order the launcher writes them.
const Choice choices[choiceCount] = {
    {"control1", 0, takeControl, controlValue},
    {"skill1", 0, takeSkill, skillValue},
    {"keys1", 0, takeKeys, keysValue},
    {"pad1", 0, takePad, padValue},
    {"control2", 1, takeControl, controlValue},
    {"skill2", 1, takeSkill, skillValue},
    {"keys2", 1, takeKeys, keysValue},
    {"pad2", 1, takePad, padValue},
    {"volume", 0, takeVolume, volumeValue},
    {"music", 1, takeVolume, volumeValue},
    {"scale", 0, takeScale, scaleValue},
    {"replays", 0, takeReplays, replaysValue},
    {"online", 0, takeOnlineWay, onlineWayValue},
    {"address", 0, takeOnlineAddress, onlineAddressValue},
    {"port", 0, takeOnlinePort, onlinePortValue},
};

} // namespace

bool keepableOnlineAddress(const std::string& address) {
    if (address.size() > longestOnlineAddress)
        return false;
    // Steps from character to character, not byte to byte. An empty address passes, which is how
    // "address=" clears an earlier one.
    for (size_t at = 0; at < address.size();) {
        const size_t length = printableCharacter(address, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// Also called while globals are being initialized, by keysChoices in options_in_use.cpp. That
// works because the table holds only constants and function addresses and is ready before any such
// code runs.
int choiceNamed(const std::string& key) {
    for (int choice = 0; choice < choiceCount; ++choice)
        if (key == choices[choice].key)
            return choice;
    return -1;
}

std::string choiceLine(const Options& chosen, int choice) {
    const std::string value = choices[choice].value(chosen, choices[choice].which);
    // The brackets make "=" + value a std::string first; key + "=" would try to add two pointers.
    // No bounds are checked: `choice` must be from 0 to choiceCount - 1.
    return value.empty() ? value : choices[choice].key + ("=" + value);
}

void readOptionsLines(const std::string& text, Options& chosen,
                      const std::function<void(const OptionsLine&)>& seen) {
    size_t start = 0;
    // A line feed at the very end starts no further line: "scale=2\n" is one line, and an empty
    // text has none, so `seen` is then never called.
    for (int number = 1; start < text.size(); ++number) {
        const size_t lineFeed = text.find('\n', start);
        const size_t end = lineFeed == std::string::npos ? text.size() : lineFeed;
        // The bytes are a view into `text`, so a callback that keeps them must copy them or make
        // sure the text lives on.
        OptionsLine read{number, std::string_view(text).substr(start, end - start), -1, nullptr};
        start = end + 1;
        const std::string line = trimmed(std::string(read.bytes));
        if (line.empty() || line[0] == '#') {
            seen(read);
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            read.fault = "no '='";
        } else {
            // The choice is recorded before its value is judged, so a known key with a refused
            // value reports both a choice and a fault. survey and compose use this to find the
            // last line about a choice.
            read.choice = choiceNamed(trimmed(line.substr(0, equals)));
            const Choice* choice = read.choice >= 0 ? &choices[read.choice] : nullptr;
            // Only the first '=' divides the line, so a value may contain more of them.
            read.fault = choice ? choice->take(chosen, choice->which, trimmed(line.substr(equals + 1)))
                                : "unknown choice";
        }
        seen(read);
    }
}

Options parseOptions(const std::string& text, std::vector<std::string>& ignored) {
    Options chosen;
    readOptionsLines(text, chosen, [&ignored](const OptionsLine& line) {
        if (line.fault)
            ignored.push_back("line " + std::to_string(line.number) + " (" + line.fault +
                              "): " + excerpt(trimmed(std::string(line.bytes))));
    });
    return chosen;
}

// Default options give the comment line and just the two controls and two skills; the other
// choices add a line only when they differ from the default.
std::string formatOptions(const Options& chosen) {
    std::string text = "# Zarbo's further choices; settings.ini holds the rest.\n";
    for (int choice = 0; choice < choiceCount; ++choice)
        if (const std::string line = choiceLine(chosen, choice); !line.empty())
            text += line + "\n";
    return text;
}

void readOptions() {
    const std::optional<std::string> text = readFileStart(optionsFile);
    // On failure the global keeps what it held. A fault of 0 means silence.
    if (!text) {
        // Without the file there is nothing to say; one that is there but cannot be read is named.
        if (const int fault = readFault(optionsFile))
            std::fprintf(stderr, "%s: cannot be read (%s); playing without it\n", optionsFile,
                         fault == notRegularFile ? "not a regular file" : std::strerror(fault));
        return;
    }
    std::vector<std::string> ignored;
    options = parseOptions(*text, ignored);
    // Reset after parsing, so a bad Online line is still reported although its values are dropped.
    options.online = OnlinePageChoice{};
    for (size_t i = 0; i < ignored.size() && i < mostLinesNamed; ++i)
        std::fprintf(stderr, "%s: ignored %s\n", optionsFile, ignored[i].c_str());
    // With 13 ignored lines, ten are printed and this adds "3 more lines".
    if (ignored.size() > mostLinesNamed)
        std::fprintf(stderr, "%s: ignored %zu more lines\n", optionsFile, ignored.size() - mostLinesNamed);
}

const char* skillName(Skill skill) {
    return nameOf(skillNames, static_cast<int32_t>(skill));
}

std::optional<Skill> skillNamed(const std::string& name) {
    const Named* named = lookUp(skillNames, name);
    if (!named)
        return std::nullopt;
    return static_cast<Skill>(named->value);
}
