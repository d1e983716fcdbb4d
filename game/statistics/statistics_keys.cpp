// The keys of the statistics text's lines and the figure each one tells.
#include "statistics/statistics_keys.h"

#include <iterator>

namespace {

// Ties each line of the statistics text to a plain function that reads one figure from a player's
// counters. The templates take the array index at compile time, so every instantiation is a
// function of its own whose address fits the table's pointer; single fields use lambdas without
// captures, which convert to the same pointer type.
template <Harm harm> int32_t kills(const PlayerStatistics& player) {
    return player.kills[static_cast<int>(harm)];
}

template <Harm harm> int32_t deaths(const PlayerStatistics& player) {
    return player.deaths[static_cast<int>(harm)];
}

// `item` in the order of the item codes: club, bombs, grenades, gun, explosive body, jetpack, parachute,
// health.
template <int item> int32_t items(const PlayerStatistics& player) {
    return player.items[item];
}

// Rows are found by position, so they must stand in the order of StatisticsLine. The assertion
// below compares only the number of rows: two swapped rows would still compile and print figures
// under the wrong keys.
constexpr StatisticsKey keys[] = {
    {"score", nullptr},
    {"frames", nullptr},
    {"kills.blow", kills<Harm::blow>},
    {"kills.grenade", kills<Harm::grenade>},
    {"kills.bomb", kills<Harm::bomb>},
    {"kills.gun", kills<Harm::gun>},
    {"kills.stomp", kills<Harm::stomp>},
    {"kills.explosive_body", kills<Harm::explosiveBody>},
    {"deaths.other_player", [](const PlayerStatistics& player) { return player.deathsByOther; }},
    {"deaths.unknown", deaths<Harm::none>},
    {"deaths.own_grenade", deaths<Harm::grenade>},
    {"deaths.own_bomb", deaths<Harm::bomb>},
    {"deaths.own_explosive_body", deaths<Harm::explosiveBody>},
    {"deaths.hazard", deaths<Harm::hazard>},
    {"deaths.fall", deaths<Harm::fall>},
    {"deaths.crusher", deaths<Harm::crusher>},
    {"shots", [](const PlayerStatistics& player) { return player.shots; }},
    {"hits", [](const PlayerStatistics& player) { return player.hits; }},
    {"items.club", items<0>},
    {"items.bombs", items<1>},
    {"items.grenades", items<2>},
    {"items.gun", items<3>},
    {"items.explosive_body", items<4>},
    {"items.jetpack", items<5>},
    {"items.parachute", items<6>},
    {"items.health", items<7>},
    {"frames_alive", [](const PlayerStatistics& player) { return player.framesAlive; }},
    {"longest_kill_run", [](const PlayerStatistics& player) { return player.longestKillRun; }},
};
static_assert(std::size(keys) == statisticsLines, "one key for each line");

} // namespace

// The array is local to this file, so others reach it through this pointer, which carries no size;
// loops over it stop at statisticsLines.
const StatisticsKey* const statisticsKeys = keys;
