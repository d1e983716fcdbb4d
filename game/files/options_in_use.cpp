// Reading options.ini as the game will use it, and writing new choices over the lines it uses.
#include "files/options_in_use.h"

#include "input/key_settling.h"
#include "files/file_read.h"

#include <algorithm>

namespace {

const int keysChoices[2] = {choiceNamed("keys1"), choiceNamed("keys2")};

// Where each choice is said in a text, and what the game makes of it.
struct Survey {
    OptionsInUse inUse;
    int lastTaken[choiceCount] = {}; // the line whose value the reader took last, 0 for none
    int lastNamed[choiceCount] = {}; // the last line about the choice, taken or not
    bool keysPutBack[2] = {};        // the keys taken were put back to today's
};

Survey survey(const std::string& text) {
    Survey found;
    Options& read = found.inUse.options;
    std::vector<int>& unused = found.inUse.unusedLines;
    readOptionsLines(text, read, [&found, &unused](const OptionsLine& line) {
        if (line.fault)
            unused.push_back(line.number);
        if (line.choice < 0)
            return;
        found.lastNamed[line.choice] = line.number;
        if (!line.fault)
            found.lastTaken[line.choice] = line.number;
    });
    const std::optional<KeyBinding> chosen[2] = {read.devices[0].keys, read.devices[1].keys};
    const bool onKeyboard[2] = {true, true};
    KeyBinding settled[2];
    std::vector<std::string> said;
    settleKeys(chosen, onKeyboard, settled, said);
    for (int player = 0; player < 2; ++player) {
        if (!chosen[player] || settled[player] == *chosen[player])
            continue;
        read.devices[player].keys.reset();
        found.keysPutBack[player] = true;
        unused.push_back(found.lastTaken[keysChoices[player]]);
    }
    std::sort(unused.begin(), unused.end());
    return found;
}

// The text with `chosen` written over it; `replaced` marks the choices whose every line gives way to
// the chosen value.
std::string compose(const std::string& text, const Survey& old, const Options& chosen,
                    const bool (&replaced)[choiceCount]) {
    std::string written;
    bool placed[choiceCount] = {};
    const auto place = [&](int choice) {
        placed[choice] = true;
        if (const std::string line = choiceLine(chosen, choice); !line.empty())
            written += line + "\n";
    };
    Options scratch;
    readOptionsLines(text, scratch, [&](const OptionsLine& line) {
        const int choice = line.choice;
        if (choice < 0) {
            written.append(line.bytes).append("\n");
            return;
        }
        if (replaced[choice]) {
            if (line.number == old.lastNamed[choice])
                place(choice);
            return;
        }
        const bool putBack = (choice == keysChoices[0] && old.keysPutBack[0]) ||
                             (choice == keysChoices[1] && old.keysPutBack[1]);
        if (line.number == old.lastTaken[choice] && !putBack)
            place(choice);
        else if (line.fault || line.number == old.lastTaken[choice])
            written.append(line.bytes).append("\n");
        // Else a value a later line overrides: the game never used it.
    });
    for (int choice = 0; choice < choiceCount; ++choice)
        if (replaced[choice] && !placed[choice])
            place(choice);
    return written;
}

} // namespace

OptionsInUse optionsInUse(const std::string& text) {
    return survey(text).inUse;
}

std::string rewrittenOptions(const std::string& text, const Options& chosen) {
    if (text.empty())
        return formatOptions(chosen);
    const Survey old = survey(text);
    bool replaced[choiceCount];
    for (int choice = 0; choice < choiceCount; ++choice)
        replaced[choice] = choiceLine(chosen, choice) != choiceLine(old.inUse.options, choice);
    // A line kept as the game did not use it may come into use beside the new choices (keys that
    // shared one with the other player's old keys): such a choice is written out too, until the text
    // reads back as chosen. Each round replaces one more choice at least, so it ends.
    for (;;) {
        const std::string written = compose(text, old, chosen, replaced);
        const Options back = survey(written).inUse.options;
        bool more = false;
        for (int choice = 0; choice < choiceCount; ++choice)
            if (!replaced[choice] && choiceLine(back, choice) != choiceLine(chosen, choice))
                replaced[choice] = more = true;
        // Kept lines must not push the choices past what the game reads of a file.
        if (!more)
            return written.size() <= textFileLimit ? written : formatOptions(chosen);
    }
}
