// Fuzz target: any bytes as options.ini. What the launcher shows reads back the same when it writes the
// file again, every line the game does not use is kept, and new choices read back as chosen.
#include "files/file_read.h"
#include "files/options_in_use.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool sameChoices(const Options& a, const Options& b) {
    for (int choice = 0; choice < choiceCount; ++choice)
        if (choiceLine(a, choice) != choiceLine(b, choice))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const OptionsInUse inUse = optionsInUse(text);
    const std::vector<std::string> lines = linesOf(text);
    for (const int number : inUse.unusedLines)
        if (number < 1 || static_cast<size_t>(number) > lines.size())
            std::abort();

    const std::string same = rewrittenOptions(text, inUse.options);
    if (!sameChoices(optionsInUse(same).options, inUse.options))
        std::abort();
    // The lines the game does not use come back in their order.
    if (same.size() <= textFileLimit) {
        const std::vector<std::string> kept = linesOf(same);
        size_t at = 0;
        for (const int number : inUse.unusedLines) {
            while (at < kept.size() && kept[at] != lines[static_cast<size_t>(number) - 1])
                ++at;
            if (at++ >= kept.size())
                std::abort();
        }
    }

    Options chosen = inUse.options;
    chosen.players[1] = {Control::computer, Skill::hard};
    chosen.devices[0].keys = KeyBinding{102, 103, 104, 107};
    chosen.devices[1].keys.reset();
    chosen.devices[1].pad = "Pad #2";
    chosen.soundVolume = 40;
    if (!sameChoices(optionsInUse(rewrittenOptions(text, chosen)).options, chosen))
        std::abort();
    return 0;
}
