// The statistics dialog's texts in Czech and in English.
#pragma once

// The rows in the order the dialog shows them.
enum StatisticsRow {
    scoreRow,
    killsClubRow,
    killsGrenadeRow,
    killsBombRow,
    killsGunRow,
    killsStompRow,
    killsBodyRow,
    deathsOtherRow,
    deathsHazardRow,
    deathsFallRow,
    deathsCrusherRow,
    deathsOwnGrenadeRow,
    deathsOwnBombRow,
    deathsOwnBodyRow,
    deathsUnknownRow,
    shotsRow,
    hitsRow,
    itemsClubRow,
    itemsBombsRow,
    itemsGrenadesRow,
    itemsGunRow,
    itemsBodyRow,
    itemsJetpackRow,
    itemsParachuteRow,
    itemsHealthRow,
    timeAliveRow,
    longestRunRow,
    statisticsRows
};

struct StatisticsTexts {
    const char* button;
    const char* title; // %1 the file
    const char* rows[statisticsRows];
    const char* seconds;    // %1 the seconds
    char decimalSign;       // between the whole seconds and the tenths
    const char* frames;     // %1 the frames, when the frame rate is unknown
    const char* cannotRun;  // the game would not start
    const char* failed;     // %1 the game's own reason
    const char* tooLong;    // it printed too much or took too long
    const char* unreadable; // its answer was not statistics
};

extern const StatisticsTexts czechStatisticsTexts;
extern const StatisticsTexts englishStatisticsTexts;
