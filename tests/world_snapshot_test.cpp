// A world snapshot is a real copy: saved in a busy match, played on, restored, the world is as it was
// (the digest and the statistics), and the match goes on to the same end as if nothing had happened.
#include "entities/bomb.h"
#include "entities/bullet.h"
#include "entities/crusher.h"
#include "entities/effect.h"
#include "entities/entity.h"
#include "entities/gib.h"
#include "entities/grenade.h"
#include "entities/jump_pad.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "players/player.h"
#include "recorded_match.h"
#include "replay/world_digest.h"
#include "replay/world_snapshot.h"
#include "statistics/match_statistics.h"
#include "statistics/statistics_text.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr int matchFrames = 6000;
constexpr int saveEvery = 100;
constexpr int playedOn = 90;

// The statistics as text, with what last hurt each player, which the next kill is put down to.
std::string statisticsNow() {
    const StatisticsState state = statisticsState();
    std::string text = statisticsText(state.counts, "a", "b", 0, 0, 60);
    for (const LastHarm& harm : state.lastHarm)
        text += " " + std::to_string(static_cast<int>(harm.harm)) + "/" + std::to_string(harm.by);
    return text;
}

// Both fighters run at each other, jump and fire without pause: blows, shots, grenades and bombs, as
// the weapons they take allow, and deaths with their body pieces.
void playOnFighting(int frames) {
    for (int i = 0; i < frames; ++i) {
        PlayerCommand first, second;
        first.right = players[0]->x < players[1]->x;
        first.left = !first.right;
        second.left = first.right;
        second.right = !second.left;
        first.jump = i % 7 < 2;
        second.jump = i % 11 < 3;
        first.fire = i % 3 == 0;
        second.fire = i % 3 == 1;
        advanceMatch(first, second);
    }
}

// How many of each kind lie on the list, by the kind's name.
void countKinds(std::map<std::string, int>& seen) {
    forEachEntity([&](const Entity& e) {
        if (dynamic_cast<const Bomb*>(&e))
            ++seen["bomb"];
        else if (dynamic_cast<const Bullet*>(&e))
            ++seen["bullet"];
        else if (dynamic_cast<const Crusher*>(&e))
            ++seen["crusher"];
        else if (dynamic_cast<const Effect*>(&e))
            ++seen["effect"];
        else if (dynamic_cast<const Gib*>(&e))
            ++seen["gib"];
        else if (const auto* grenade = dynamic_cast<const Grenade*>(&e))
            ++seen[grenade->bodyPiece ? "body piece grenade" : "grenade"];
        else if (dynamic_cast<const JumpPad*>(&e))
            ++seen["jump pad"];
    });
    for (int cell = 0; cell < mapCells; ++cell)
        if (tileMap.regrowTimer[cell] > 0)
            ++seen["regrowing item"];
}

TEST(WorldSnapshot, RestoresTheWorldOfABusyMatchOnEveryShippedLevel) {
    std::map<std::string, int> seen;
    for (const auto& level : shippedLevels()) {
        SCOPED_TRACE(level.filename().string());
        WorldSnapshot snapshot;
        int frame = 0;
        int restores = 0;
        const RecordedMatch match = playRandomMatch(level, 77, matchFrames, [&] {
            if (++frame % saveEvery != 0)
                return;
            snapshot.save();
            const uint64_t saved = worldDigest();
            const std::string savedStatistics = statisticsNow();
            countKinds(seen);
            playOnFighting(playedOn);
            ASSERT_NE(worldDigest(), saved) << "the frames played on changed nothing";
            snapshot.restore();
            EXPECT_EQ(worldDigest(), saved) << "at frame " << frame;
            EXPECT_EQ(statisticsNow(), savedStatistics) << "at frame " << frame;
            ++restores;
        });
        EXPECT_EQ(restores, matchFrames / saveEvery);
        // Nothing the restores left behind, counted in the digest or not, changed the match.
        EXPECT_EQ(firstDifferingFrame(replayDigests(match.replay), match.digests), -1);
    }
    // The matches were busy: every kind was on the list at some save, and items were growing back.
    for (const char* kind : {"bomb", "bullet", "crusher", "effect", "gib", "grenade", "body piece grenade",
                             "jump pad", "regrowing item"})
        EXPECT_GT(seen[kind], 0) << kind;
}

// A snapshot saved into again follows the world: it is the newest save that comes back.
TEST(WorldSnapshot, TheNewestSaveComesBack) {
    WorldSnapshot snapshot;
    uint64_t second = 0;
    int frame = 0;
    playRandomMatch(shippedLevels().at(0), 5, 400, [&] {
        ++frame;
        if (frame == 100)
            snapshot.save();
        if (frame == 300) {
            snapshot.save();
            second = worldDigest();
        }
    });
    const size_t bytes = snapshot.bytes();
    snapshot.restore();
    EXPECT_EQ(worldDigest(), second);
    EXPECT_EQ(frameCounter, 300);
    EXPECT_GT(bytes, sizeof(TileMap));
}

} // namespace
