// The statistics dialog's texts in Czech and in English.
#pragma once

#include "statistics/statistics_keys.h"

// The lines of the game's text that the dialog shows, in the order of its rows: deaths the level dealt
// come before the ones a player dealt himself.
inline constexpr StatisticsLine statisticsRowLines[] = {
    scoreLine,
    killsBlowLine,
    killsGrenadeLine,
    killsBombLine,
    killsGunLine,
    killsStompLine,
    killsExplosiveBodyLine,
    deathsOtherPlayerLine,
    deathsHazardLine,
    deathsFallLine,
    deathsCrusherLine,
    deathsOwnGrenadeLine,
    deathsOwnBombLine,
    deathsOwnExplosiveBodyLine,
    deathsUnknownLine,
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
};
constexpr int statisticsRows = sizeof statisticsRowLines / sizeof *statisticsRowLines;

// The row that shows the line, or statisticsRows for a line the dialog leaves out.
constexpr int statisticsRowOf(StatisticsLine line) {
    int row = 0;
    while (row < statisticsRows && statisticsRowLines[row] != line)
        ++row;
    return row;
}

// Time alive is shown in seconds rather than frames.
constexpr int timeAliveRow = statisticsRowOf(framesAliveLine);

struct StatisticsTexts {
    const char* button;
    const char* title;                // %1 the file
    const char* rows[statisticsRows]; // in the order of statisticsRowLines
    const char* seconds;              // %1 the seconds
    char decimalSign;                 // between the whole seconds and the tenths
    const char* frames;               // %1 the frames, when the frame rate is unknown
    const char* cannotRun;            // the game would not start
    const char* failed;               // %1 the game's own reason
    const char* tooLong;              // it printed too much or took too long
    const char* unreadable;           // its answer was not statistics
};

extern const StatisticsTexts czechStatisticsTexts;
extern const StatisticsTexts englishStatisticsTexts;
