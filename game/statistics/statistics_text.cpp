// Writing a match's statistics as "key value1 value2" lines.
#include "statistics/statistics_text.h"

#include "statistics/statistics_keys.h"

#include <cstdio>

namespace {

void line(std::string& text, const char* key, int32_t first, int32_t second) {
    // The longest key has 25 characters; with two 11-character numbers, two spaces, the line end
    // and the terminator it takes 51 bytes. A line that did not fit would be cut and lose its line
    // end.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s %d %d\n", key, first, second);
    text += buffer;
}

// A name as the text carries it: control bytes (a tab, a line end, a terminal's escape) and the
// backslash as \xNN, so the line stays one line of three fields and prints nothing but itself.
std::string carried(const std::string& name) {
    std::string text;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control bytes, so accented letters would be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || byte == '\\') {
            // Backslash, x, two digits and the terminator: a tab becomes \x09. A typed backslash
            // becomes \x5c, so it cannot be mistaken for an escape.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace

std::string statisticsText(const MatchStatistics& statistics, const std::string& name1,
                           const std::string& name2, int32_t score1, int32_t score2, int32_t fps) {
    const PlayerStatistics& a = statistics.players[0];
    const PlayerStatistics& b = statistics.players[1];
    std::string text = "zarbo-statistics 1\nnames\t" + carried(name1) + "\t" + carried(name2) + "\n";
    line(text, statisticsKeys[scoreLine].key, score1, score2);
    line(text, statisticsKeys[framesLine].key, statistics.frames, fps);
    for (int l = framesLine + 1; l < statisticsLines; ++l)
        line(text, statisticsKeys[l].key, statisticsKeys[l].figure(a), statisticsKeys[l].figure(b));
    return text;
}
