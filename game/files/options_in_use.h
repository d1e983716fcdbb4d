// What the game will use of a hand-edited options.ini, and the file written again with new choices: the
// launcher shows the first, and the second keeps every line the game does not use where it stands.
#pragma once

#include "files/options.h"

#include <string>
#include <vector>

struct OptionsInUse {
    // The file's choices; each player's keys those it plays with when both players are on the
    // keyboard (none for today's).
    Options options;
    // The numbers of the lines the game names and leaves out, in order: nonsense, unknown choices,
    // values it refuses, and keys that put their player back on today's keys.
    std::vector<int> unusedLines;
};

OptionsInUse optionsInUse(const std::string& text);

// The text of an options file changed to hold `chosen`. Blank lines, comments and every line the game
// does not use stay as they are where they are, unless their choice was changed: then the new line
// takes the place of the last line about it. The lines the game uses are written as formatOptions
// writes them, a choice without a line comes last. A text without any line, or one whose kept lines
// would make it longer than the game reads of a file, gives formatOptions' text.
std::string rewrittenOptions(const std::string& text, const Options& chosen);
