// The lines of a match's statistics text after the names: each line's key and, for a figure of each
// player, where it is counted. The game writes the text from this table and the launcher reads it by
// the same table, so a new figure is one more line here (and, to be shown, a row with its words in the
// launcher's statistics texts).
#pragma once

#include "statistics/match_statistics.h"

#include <cstdint>

// The lines in the order the text holds them.
enum StatisticsLine {
    scoreLine,  // the two players' scores
    framesLine, // the match's frames and its frame rate
    killsBlowLine,
    killsGrenadeLine,
    killsBombLine,
    killsGunLine,
    killsStompLine,
    killsExplosiveBodyLine,
    deathsOtherPlayerLine,
    deathsUnknownLine,
    deathsOwnGrenadeLine,
    deathsOwnBombLine,
    deathsOwnExplosiveBodyLine,
    deathsHazardLine,
    deathsFallLine,
    deathsCrusherLine,
    shotsLine,
    hitsLine,
    itemsClubLine,
    itemsBombsLine,
    itemsGrenadesLine,
    itemsGunLine,
    itemsExplosiveBodyLine,
    itemsJetpackLine,
    itemsParachuteLine,
    itemsHealthLine,
    framesAliveLine,
    longestKillRunLine,
    statisticsLines
};

struct StatisticsKey {
    const char* key;
    // One player's figure on this line; null on the score and frames lines, which the match gives.
    int32_t (*figure)(const PlayerStatistics& player);
};

// Each line's key and figure, indexed by StatisticsLine.
extern const StatisticsKey* const statisticsKeys;
