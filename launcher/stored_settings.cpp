// Reading settings.ini back: the ten "Key value" lines the launcher writes, each value checked against
// what the form could hold.
#include "stored_settings.h"

#include "windows1250.h"

#include <algorithm>
#include <optional>

const SettingsValues initialSettings = {"Koloredina", 1, "Dravenka", 3, "", 50, 60, true, false, 0};

namespace {

// A whole number written in plain digits within [lowest, highest]; nothing else the form could write.
std::optional<int> numberIn(const std::string& text, int lowest, int highest) {
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// A name the name field could have turned into these bytes: Windows-1250 characters on one line.
bool isWrittenName(const std::string& bytes) {
    if (bytes.find_first_of("\r\n") != std::string::npos)
        return false;
    const std::optional<std::string> again = toWindows1250(fromWindows1250(bytes));
    return again && *again == bytes;
}

struct NumberKey {
    const char* key;
    int lowest;
    int highest;
    void (*put)(SettingsValues& values, int number);
};

// The ranges of the form's sliders, picture choices, boxes and language buttons.
const NumberKey numberKeys[] = {
    {"Image1", 1, 3, [](SettingsValues& v, int n) { v.image1 = n; }},
    {"Image2", 1, 3, [](SettingsValues& v, int n) { v.image2 = n; }},
    {"Zarbo", 0, 100, [](SettingsValues& v, int n) { v.killLimit = n; }},
    {"FPS", 10, 100, [](SettingsValues& v, int n) { v.fps = n; }},
    {"Sounds", 0, 1, [](SettingsValues& v, int n) { v.soundsOn = n == 1; }},
    {"Windowed", 0, 1, [](SettingsValues& v, int n) { v.windowed = n == 1; }},
    {"Language", 0, 1, [](SettingsValues& v, int n) { v.language = n; }},
};

// Puts one value into its place; false when the key is not one of the ten or the value is not one the
// form writes.
bool take(SettingsValues& values, const std::string& key, const std::string& value) {
    if (key == "Name1" || key == "Name2") {
        if (!isWrittenName(value))
            return false;
        (key == "Name1" ? values.name1 : values.name2) = value;
        return true;
    }
    if (key == "Level") {
        if (value.size() > static_cast<size_t>(longestLevelPath))
            return false;
        values.levelPath = value;
        return true;
    }
    for (const NumberKey& number : numberKeys) {
        if (key != number.key)
            continue;
        const std::optional<int> read = numberIn(value, number.lowest, number.highest);
        if (read)
            number.put(values, *read);
        return read.has_value();
    }
    return false;
}

} // namespace

SettingsValues parseStoredSettings(const std::string& text, std::vector<std::string>& refused) {
    SettingsValues values = initialSettings;
    std::vector<std::string> seen;
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        const size_t lineFeed = text.find('\n', start);
        const size_t end = lineFeed == std::string::npos ? text.size() : lineFeed;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        if (space == std::string::npos || !take(values, key, line.substr(space + 1))) {
            refused.push_back("line " + std::to_string(lineNumber) + " is not one the launcher writes: " +
                              line.substr(0, 80));
            continue;
        }
        seen.push_back(key);
    }
    for (const char* key : {"Name1", "Image1", "Name2", "Image2", "Level", "Zarbo", "FPS", "Sounds",
                            "Windowed", "Language"})
        if (std::find(seen.begin(), seen.end(), key) == seen.end())
            refused.push_back(std::string(key) + " is missing");
    return values;
}
