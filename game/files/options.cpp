// Reading and writing options.ini: "key=value" lines, later lines win, anything else is named and left out.
#include "files/options.h"

#include "files/file_read.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

Options options;

namespace {

constexpr const char* optionsFile = "options.ini";
// A file full of nonsense is described by its first lines only.
constexpr size_t mostLinesNamed = 10;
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

template <size_t N> const Named* lookUp(const Named (&names)[N], const std::string& name) {
    for (const Named& named : names)
        if (name == named.name)
            return &named;
    return nullptr;
}

template <size_t N> const char* nameOf(const Named (&names)[N], int32_t value) {
    for (const Named& named : names)
        if (named.value == value)
            return named.name;
    return nullptr;
}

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

// The player a key ending in 1 or 2 is about, or -1.
int playerOf(const std::string& key, const char* stem) {
    const size_t length = std::strlen(stem);
    if (key.size() != length + 1 || key.compare(0, length, stem) != 0)
        return -1;
    return key[length] == '1' ? 0 : key[length] == '2' ? 1 : -1;
}

// Four whole decimal numbers apart by blanks, each a possible key symbol; whether each key exists is
// for the game to judge.
std::optional<KeyBinding> keysNamed(const std::string& value) {
    if (value.find('\0') != std::string::npos)
        return std::nullopt;
    int numbers[4];
    const char* next = value.c_str();
    for (int& number : numbers) {
        while (*next == ' ' || *next == '\t')
            ++next;
        if (*next < '0' || *next > '9')
            return std::nullopt;
        char* end = nullptr;
        errno = 0;
        const long read = std::strtol(next, &end, 10);
        if (errno != 0 || read >= keyCount || (*end != '\0' && *end != ' ' && *end != '\t'))
            return std::nullopt;
        number = static_cast<int>(read);
        next = end;
    }
    if (*next != '\0')
        return std::nullopt;
    return KeyBinding{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// A volume: a whole number of per cent from 0 to fullVolume in plain digits.
// A whole number from 0 to `highest` (at most four digits), written without sign or blanks.
std::optional<int32_t> wholeNumberNamed(const std::string& value, int32_t highest) {
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int32_t number = std::atoi(value.c_str());
    if (number > highest)
        return std::nullopt;
    return number;
}

// Applies one "key=value" pair; the reason it cannot, or null.
const char* apply(Options& chosen, const std::string& key, const std::string& value) {
    if (const int player = playerOf(key, "control"); player >= 0) {
        const Named* named = lookUp(controlNames, value);
        if (!named)
            return "not keyboard, pad or computer";
        chosen.players[player].control = static_cast<Control>(named->value);
        return nullptr;
    }
    if (const int player = playerOf(key, "skill"); player >= 0) {
        const std::optional<Skill> skill = skillNamed(value);
        if (!skill)
            return "not easy, normal or hard";
        chosen.players[player].skill = *skill;
        return nullptr;
    }
    if (const int player = playerOf(key, "keys"); player >= 0) {
        const std::optional<KeyBinding> keys = keysNamed(value);
        if (!keys)
            return "not four key numbers";
        chosen.devices[player].keys = keys;
        return nullptr;
    }
    if (const int player = playerOf(key, "pad"); player >= 0) {
        chosen.devices[player].pad = value;
        return nullptr;
    }
    if (key == "volume" || key == "music") {
        const std::optional<int32_t> volume = wholeNumberNamed(value, fullVolume);
        if (!volume)
            return "not a whole number from 0 to 100";
        (key == "volume" ? chosen.soundVolume : chosen.musicVolume) = *volume;
        return nullptr;
    }
    if (key == "scale") {
        if (value.size() != 1 || value[0] < '1' || value[0] > '0' + largestWindowScale)
            return "not 1, 2 or 3";
        chosen.windowScale = value[0] - '0';
        return nullptr;
    }
    if (key == "replays") {
        const std::optional<int32_t> kept = wholeNumberNamed(value, mostKeptReplays);
        if (!kept)
            return "not a whole number from 0 to 999";
        chosen.keptReplays = *kept;
        return nullptr;
    }
    return "unknown choice";
}

} // namespace

Options parseOptions(const std::string& text, std::vector<std::string>& ignored) {
    Options chosen;
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        const size_t lineFeed = text.find('\n', start);
        const size_t end = lineFeed == std::string::npos ? text.size() : lineFeed;
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        const size_t equals = line.find('=');
        const char* fault = equals == std::string::npos ? "no '='"
                                                        : apply(chosen, trimmed(line.substr(0, equals)),
                                                                trimmed(line.substr(equals + 1)));
        if (fault)
            ignored.push_back("line " + std::to_string(number) + " (" + fault + "): " + excerpt(line));
    }
    return chosen;
}

std::string formatOptions(const Options& chosen) {
    std::string text = "# Zarbo's further choices; settings.ini holds the rest.\n";
    for (int player = 0; player < 2; ++player) {
        const PlayerOptions& choice = chosen.players[player];
        const std::string number = std::to_string(player + 1);
        text += "control" + number + "=" + nameOf(controlNames, static_cast<int32_t>(choice.control)) + "\n";
        text += "skill" + number + "=" + skillName(choice.skill) + "\n";
        const PlayerDevices& devices = chosen.devices[player];
        if (const std::optional<KeyBinding>& keys = devices.keys)
            text += "keys" + number + "=" + std::to_string(keys->left) + " " + std::to_string(keys->right) +
                    " " + std::to_string(keys->jump) + " " + std::to_string(keys->fire) + "\n";
        if (!devices.pad.empty())
            text += "pad" + number + "=" + devices.pad + "\n";
    }
    // Full volumes need no line, so a file without a chosen volume stays as it was.
    if (chosen.soundVolume != fullVolume)
        text += "volume=" + std::to_string(chosen.soundVolume) + "\n";
    if (chosen.musicVolume != fullVolume)
        text += "music=" + std::to_string(chosen.musicVolume) + "\n";
    if (chosen.windowScale != 0)
        text += "scale=" + std::to_string(chosen.windowScale) + "\n";
    if (chosen.keptReplays != 0)
        text += "replays=" + std::to_string(chosen.keptReplays) + "\n";
    return text;
}

void readOptions() {
    const std::optional<std::string> text = readFileStart(optionsFile);
    if (!text) {
        // Without the file there is nothing to say; a file that is there but unreadable is named.
        if (access(optionsFile, F_OK) == 0)
            std::fprintf(stderr, "%s: cannot be read as a file; playing without it\n", optionsFile);
        return;
    }
    std::vector<std::string> ignored;
    options = parseOptions(*text, ignored);
    for (size_t i = 0; i < ignored.size() && i < mostLinesNamed; ++i)
        std::fprintf(stderr, "%s: ignored %s\n", optionsFile, ignored[i].c_str());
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
