// Counting a match's events as the play code reports them.
#include "statistics/match_statistics.h"

#include "map/tilemap.h"
#include "players/player.h"

// Keeps two players' counters and, beside them, the latest harm each one took. A hit is counted as
// the harm is reported, while kills and deaths take their cause from that record, so noteHarm has
// to run before noteKill or noteDeath for the same victim. Reports about a player index other than
// 0 or 1 change no player's counters.
MatchStatistics matchStatistics;

namespace {

LastHarm lastHarm[2];

// The counters of the player with that index; null for any other index.
PlayerStatistics* statisticsOf(int32_t index) {
    return index == 0 || index == 1 ? &matchStatistics.players[index] : nullptr;
}

bool isFiredWeapon(Harm harm) {
    return harm == Harm::blow || harm == Harm::grenade || harm == Harm::bomb || harm == Harm::gun;
}

} // namespace

void resetStatistics() {
    matchStatistics = MatchStatistics{};
    lastHarm[0] = lastHarm[1] = LastHarm{};
}

StatisticsState statisticsState() {
    return {matchStatistics, {lastHarm[0], lastHarm[1]}};
}

void restoreStatistics(const StatisticsState& state) {
    matchStatistics = state.counts;
    lastHarm[0] = state.lastHarm[0];
    lastHarm[1] = state.lastHarm[1];
}

void noteHarm(const Player& victim, Harm harm, int32_t by) {
    if (!statisticsOf(victim.index))
        return;
    // The newest harm replaces the earlier one whatever its kind: a gun hit from player 0 followed
    // by {fall, -1} leaves a death that counts as a fall.
    lastHarm[victim.index] = {harm, by};
    if (PlayerStatistics* attacker = statisticsOf(by); attacker && by != victim.index && isFiredWeapon(harm))
        ++attacker->hits;
}

void noteKill(int32_t killer, const Player& victim) {
    PlayerStatistics* scorer = statisticsOf(killer);
    if (!scorer || !statisticsOf(victim.index))
        return;
    ++scorer->kills[static_cast<int>(lastHarm[victim.index].harm)];
    ++scorer->killRun;
    if (scorer->killRun > scorer->longestKillRun)
        scorer->longestKillRun = scorer->killRun;
}

void noteDeath(const Player& victim) {
    PlayerStatistics* dead = statisticsOf(victim.index);
    if (!dead)
        return;
    const LastHarm& cause = lastHarm[victim.index];
    // For victim 0, a grenade from player 1 adds to deathsByOther, while its own grenade (by 0)
    // adds to deaths[2].
    if (cause.by >= 0 && cause.by != victim.index)
        ++dead->deathsByOther;
    else
        ++dead->deaths[static_cast<int>(cause.harm)];
    dead->killRun = 0;
}

void noteShot(const Player& shooter) {
    if (PlayerStatistics* counted = statisticsOf(shooter.index))
        ++counted->shots;
}

void notePickup(const Player& player, int item) {
    PlayerStatistics* counted = statisticsOf(player.index);
    // The range check keeps the subtraction from giving a negative index.
    if (counted && item >= itemBlow && item <= itemHealth)
        ++counted->items[item - itemBlow];
}

void noteMatchFrame() {
    ++matchStatistics.frames;
    for (int i = 0; i < playerCount && i < 2; ++i)
        if (PlayerStatistics* counted = statisticsOf(players[i]->index);
            counted && players[i]->respawnTimer == 0)
            ++counted->framesAlive;
}
