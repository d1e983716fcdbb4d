// Writing a match's statistics as "key value1 value2" lines.
#include "statistics/statistics_text.h"

#include <cstdio>

namespace {

// The text is built by appending to one string in a fixed order, with the first player's figure
// before the second's. Figures go through line, while the two names go through carried, since they
// may hold characters that would break the format. The key tables are indexed by Harm value or
// item slot, so a change to either order must be made here too.
const char* const killKeys[harmCount] = {"",
                                         "kills.blow",
                                         "kills.grenade",
                                         "kills.bomb",
                                         "kills.gun",
                                         "kills.stomp",
                                         "kills.explosive_body",
                                         "",
                                         "",
                                         ""};
// Harm::grenade is 2, so deaths[2] is written as deaths.own_grenade; a death by the other player's
// grenade is in deathsByOther instead.
const char* const deathKeys[harmCount] = {"deaths.unknown",
                                          "",
                                          "deaths.own_grenade",
                                          "deaths.own_bomb",
                                          "",
                                          "",
                                          "deaths.own_explosive_body",
                                          "deaths.hazard",
                                          "deaths.fall",
                                          "deaths.crusher"};
const char* const itemKeys[itemKinds] = {"items.club",      "items.bombs",          "items.grenades",
                                         "items.gun",       "items.explosive_body", "items.jetpack",
                                         "items.parachute", "items.health"};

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
    line(text, "score", score1, score2);
    // Here the second value is the frame rate, not a player's figure.
    line(text, "frames", statistics.frames, fps);
    // A cause with an empty key gets no line.
    for (int harm = 0; harm < harmCount; ++harm)
        if (*killKeys[harm])
            line(text, killKeys[harm], a.kills[harm], b.kills[harm]);
    line(text, "deaths.other_player", a.deathsByOther, b.deathsByOther);
    for (int harm = 0; harm < harmCount; ++harm)
        if (*deathKeys[harm])
            line(text, deathKeys[harm], a.deaths[harm], b.deaths[harm]);
    line(text, "shots", a.shots, b.shots);
    line(text, "hits", a.hits, b.hits);
    for (int item = 0; item < itemKinds; ++item)
        line(text, itemKeys[item], a.items[item], b.items[item]);
    line(text, "frames_alive", a.framesAlive, b.framesAlive);
    line(text, "longest_kill_run", a.longestKillRun, b.longestKillRun);
    return text;
}
