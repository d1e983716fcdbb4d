// Two rollback sessions over a simulated link play one match: both worlds agree at every confirmed
// frame and with an offline replay of what each recorded, guesses are corrected, a side waits only when
// it must, both end at one agreed frame, and sounds play once per frame.
#include "match/match.h"
#include "online/rollback_session.h"
#include "online_match.h"
#include "platform/sound.h"
#include "players/player.h"
#include "recorded_match.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace {

const std::filesystem::path& arena() {
    static const std::filesystem::path level = shippedLevels().at(0);
    return level;
}

// A player who changes what it holds every few frames, differently on each side, so that guesses of
// it are often wrong.
PlayerCommand pattern(int player, int32_t frame) {
    const int32_t f = frame + 17 * player;
    return {(f / 40) % 3 == 0, (f / 40) % 3 == 1, (f / 25) % 4 == 0, f % 9 == player};
}

std::function<PlayerCommand(int32_t)> scripted(int player) {
    return [player](int32_t frame) { return pattern(player, frame); };
}

RollbackOptions everyFrameDigested() {
    RollbackOptions options;
    options.digestEvery = 1;
    return options;
}

// What both sides recorded is one match: the same commands, frame for frame, whose offline replay goes
// through the same worlds as both sessions' confirmed frames and ends in the world both finished with.
void expectOneMatch(const OnlineRun& run) {
    const OnlineSideResult& host = run.side[0];
    const OnlineSideResult& joiner = run.side[1];
    ASSERT_EQ(host.lastFrame, joiner.lastFrame);
    ASSERT_EQ(host.replay.commands[0].size(), static_cast<size_t>(host.lastFrame + 1));
    EXPECT_EQ(host.replay.commands[0], joiner.replay.commands[0]);
    EXPECT_EQ(host.replay.commands[1], joiner.replay.commands[1]);
    const std::vector<uint64_t> offline = replayDigests(host.replay);
    ASSERT_EQ(offline.size(), host.replay.commands[0].size());
    for (const OnlineSideResult* side : {&host, &joiner}) {
        EXPECT_EQ(side->finalDigest, offline.back());
        for (const auto& [frame, digest] : side->digests)
            ASSERT_EQ(digest, offline[static_cast<size_t>(frame)]) << "frame " << frame;
    }
    EXPECT_EQ(host.score[0], joiner.score[0]);
    EXPECT_EQ(host.score[1], joiner.score[1]);
}

TEST(OnlineSession, TwoComputersOverABadLinkPlayOneMatchToTheKillLimit) {
    const OnlineSide sides[2] = {{}, {}};
    LinkConditions link;
    link.delayMs = 60;
    link.jitterMs = 20;
    link.loss = 0.05;
    link.duplication = 0.03;
    link.reordering = 0.05;
    link.seed = 3;
    const OnlineRun run = playOnlineMatch(arena(), 11, 2, link, everyFrameDigested(), sides, 600000);
    for (const OnlineSideResult& side : run.side) {
        EXPECT_EQ(side.end, OnlineEnd::over);
        EXPECT_GT(side.counts.rollbacks, 0);
        // 60 to 80 ms each way is well within the window: no frame waited for the other's commands.
        EXPECT_EQ(side.counts.windowWaits, 0);
        EXPECT_EQ(side.counts.refused, 0);
    }
    EXPECT_EQ(std::max(run.side[0].score[0], run.side[0].score[1]), 2);
    expectOneMatch(run);
    EXPECT_EQ(run.side[0].digests.size(), run.side[0].replay.commands[0].size());
}

TEST(OnlineSession, DatagramsOfRandomBytesAreRefusedAndTheMatchPlaysOn) {
    OnlineSide sides[2] = {{scripted(0)}, {scripted(1)}};
    sides[1].escapeAt = 500;
    LinkConditions link;
    link.delayMs = 40;
    link.jitterMs = 20;
    link.loss = 0.05;
    link.strangers = 0.3;
    const OnlineRun run = playOnlineMatch(arena(), 12, 10, link, everyFrameDigested(), sides, 30000);
    for (const OnlineSideResult& side : run.side)
        EXPECT_GT(side.counts.refused, 100);
    EXPECT_EQ(run.side[1].end, OnlineEnd::escape);
    EXPECT_GE(run.side[0].lastFrame, 490);
    expectOneMatch(run);
}

TEST(OnlineSession, ASideWaitsWhenTheOtherStopsAndEndsAfterFiveSecondsOfSilence) {
    OnlineSide sides[2] = {{scripted(0)}, {scripted(1)}};
    sides[1].goneAt = 300;
    // A stranger's datagrams go on arriving: they are no sign of the other side.
    LinkConditions link;
    link.strangers = 0.2;
    const OnlineRun run = playOnlineMatch(arena(), 5, 10, link, everyFrameDigested(), sides, 20000);
    const OnlineSideResult& host = run.side[0];
    EXPECT_EQ(host.end, OnlineEnd::peerLost);
    EXPECT_GT(host.counts.refused, 100);
    EXPECT_GT(host.counts.windowWaits, 0);
    // It guessed no further than its window past the last command that came.
    EXPECT_EQ(host.framesPlayed, 300 + defaultInputDelay + defaultPredictionWindow);
    const uint32_t goneMs = 300 * 16;
    EXPECT_GE(host.finishedAtMs, goneMs + peerTimeoutMs);
    EXPECT_LE(host.finishedAtMs, goneMs + peerTimeoutMs + 500);
    // What it recorded is what both players pressed, up to the last frame both were known.
    ASSERT_GE(host.lastFrame, 290);
    ASSERT_EQ(host.replay.commands[1].size(), static_cast<size_t>(host.lastFrame + 1));
    for (int32_t frame = defaultInputDelay; frame <= host.lastFrame; ++frame) {
        ASSERT_TRUE(host.replay.commands[0][frame] == pattern(0, frame - defaultInputDelay)) << frame;
        ASSERT_TRUE(host.replay.commands[1][frame] == pattern(1, frame - defaultInputDelay)) << frame;
    }
}

TEST(OnlineSession, EscapeOnEitherSideOrBothEndsBothAfterTheSameFrame) {
    const struct {
        int32_t escape0, escape1;
        OnlineEnd end0, end1;
    } cases[] = {
        {400, -1, OnlineEnd::escape, OnlineEnd::peerEscape},
        {-1, 400, OnlineEnd::peerEscape, OnlineEnd::escape},
        {400, 400, OnlineEnd::escape, OnlineEnd::escape},
        {400, 403, OnlineEnd::escape, OnlineEnd::escape},
    };
    LinkConditions link;
    link.delayMs = 50;
    link.jitterMs = 10;
    link.loss = 0.1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.escape0 << " " << c.escape1);
        OnlineSide sides[2] = {{scripted(0)}, {scripted(1)}};
        sides[0].escapeAt = c.escape0;
        sides[1].escapeAt = c.escape1;
        const OnlineRun run = playOnlineMatch(arena(), 9, 10, link, everyFrameDigested(), sides, 20000);
        EXPECT_EQ(run.side[0].end, c.end0);
        EXPECT_EQ(run.side[1].end, c.end1);
        EXPECT_GE(run.side[0].lastFrame, 390);
        EXPECT_LE(run.side[0].lastFrame, 403);
        expectOneMatch(run);
    }
}

constexpr int32_t guessedKillFrame = 200;
constexpr int32_t smallLimit = 5;
bool guessReachedLimit = false;

// The match's step, and on one frame the limit reached when the joiner's player holds fire: the host
// guesses it does (it held fire before) while it in truth let go.
void stepWithAGuessedWin(const PlayerCommand& first, const PlayerCommand& second) {
    const int32_t frame = frameCounter;
    advanceMatch(first, second);
    if (frame == guessedKillFrame && second.fire) {
        players[0]->score = smallLimit;
        if (onlineSideNow() == 0)
            guessReachedLimit = true;
    }
}

TEST(OnlineSession, AKillLimitReachedOnAGuessThatIsPutRightDoesNotEndTheMatch) {
    OnlineSide sides[2] = {{scripted(0)}, {[](int32_t frame) {
                               PlayerCommand c;
                               c.fire = frame < guessedKillFrame - defaultInputDelay;
                               return c;
                           }}};
    for (OnlineSide& side : sides)
        side.advance = stepWithAGuessedWin;
    sides[0].escapeAt = 400;
    LinkConditions link;
    link.delayMs = 100;
    guessReachedLimit = false;
    const OnlineRun run = playOnlineMatch(arena(), 4, smallLimit, link, everyFrameDigested(), sides, 20000);
    EXPECT_TRUE(guessReachedLimit);
    EXPECT_EQ(run.side[0].end, OnlineEnd::escape);
    EXPECT_EQ(run.side[1].end, OnlineEnd::peerEscape);
    EXPECT_LT(run.side[0].score[0], smallLimit);
    EXPECT_GE(run.side[0].lastFrame, 390);
    expectOneMatch(run);
}

// The joiner's world goes its own way at frame 500: the first digest compared after it differs.
void stepThatDrifts(const PlayerCommand& first, const PlayerCommand& second) {
    const int32_t frame = frameCounter;
    advanceMatch(first, second);
    if (frame == 500 && onlineSideNow() == 1)
        players[0]->x += 1;
}

TEST(OnlineSession, WorldsThatDifferEndTheMatchOnBothSidesNamingTheFrame) {
    OnlineSide sides[2] = {{scripted(0)}, {scripted(1)}};
    for (OnlineSide& side : sides)
        side.advance = stepThatDrifts;
    RollbackOptions options;
    options.digestEvery = 60;
    const OnlineRun run = playOnlineMatch(arena(), 6, 10, LinkConditions{}, options, sides, 30000);
    for (const OnlineSideResult& side : run.side) {
        EXPECT_EQ(side.end, OnlineEnd::desync);
        EXPECT_EQ(side.desyncFrame, 539);
        EXPECT_GE(side.lastFrame, 539);
    }
}

std::map<int32_t, std::vector<bool>> mutedByFrame[2];

void stepHearingTheSounds(const PlayerCommand& first, const PlayerCommand& second) {
    mutedByFrame[onlineSideNow()][frameCounter].push_back(soundsMuted());
    advanceMatch(first, second);
}

TEST(OnlineSession, AFramePlayedAgainAfterACorrectionPlaysNoSound) {
    OnlineSide sides[2] = {{scripted(0)}, {scripted(1)}};
    for (OnlineSide& side : sides)
        side.advance = stepHearingTheSounds;
    sides[0].escapeAt = 600;
    LinkConditions link;
    link.delayMs = 70;
    link.jitterMs = 30;
    link.loss = 0.05;
    for (auto& side : mutedByFrame)
        side.clear();
    const OnlineRun run = playOnlineMatch(arena(), 8, 10, link, everyFrameDigested(), sides, 20000);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        EXPECT_GT(run.side[side].counts.replayedFrames, 0);
        int playedAgain = 0;
        for (const auto& [frame, muted] : mutedByFrame[side]) {
            ASSERT_FALSE(muted.front()) << "frame " << frame << " was first played muted";
            for (size_t i = 1; i < muted.size(); ++i)
                ASSERT_TRUE(muted[i]) << "frame " << frame << " played again with sound";
            playedAgain += muted.size() > 1;
        }
        EXPECT_GT(playedAgain, 0);
    }
}

TEST(OnlineSession, TheSideThatStartedFirstWaitsUntilBothRunAlongside) {
    OnlineSide sides[2] = {{scripted(0)}, {scripted(1)}};
    sides[1].startMs = 250;
    sides[0].escapeAt = 900;
    const OnlineRun run =
        playOnlineMatch(arena(), 2, 10, LinkConditions{}, everyFrameDigested(), sides, 30000);
    EXPECT_GT(run.side[0].counts.syncWaits, 0);
    ASSERT_GT(run.frameGaps.size(), 100u);
    // From the fifth second on, within a frame or two of each other.
    for (size_t i = 50; i < run.frameGaps.size(); ++i)
        ASSERT_LE(std::abs(run.frameGaps[i]), 2) << "at " << i * 100 << " ms";
    expectOneMatch(run);
}

// At the live window's pacing, two frames back to back each 16 ms, with some a millisecond late as a
// frame's work crosses a tick (so the two come a little apart, and the sides' speeds differ), a side
// sends one datagram for each pair, and over 60 ms each way (+ up to 10) with 2 % lost it keeps in
// step by stretching its frame periods a fraction of a millisecond: neither side holds a frame.
TEST(OnlineSession, AtTheLivePacingASideSendsOnceAPairOfFramesAndNeverWaits) {
    const struct { int32_t slowEvery[2]; } cases[] = {{{3, 5}}, {{4, 6}}, {{0, 7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slowEvery[0] << " " << c.slowEvery[1]);
        OnlineSide sides[2] = {{scripted(0)}, {scripted(1)}};
        for (int player = 0; player < 2; ++player) {
            sides[player].livePacing = true;
            sides[player].slowEvery = c.slowEvery[player];
        }
        sides[0].escapeAt = 7200;
        LinkConditions link;
        link.delayMs = 60;
        link.jitterMs = 10;
        link.loss = 0.02;
        const OnlineRun run = playOnlineMatch(arena(), 13, 10, link, RollbackOptions{}, sides, 120000);
        int32_t stretched = 0;
        for (const OnlineSideResult& side : run.side) {
            const double seconds = side.finishedAtMs / 1000.0;
            EXPECT_GT(side.framesPlayed / seconds, 115);
            // One a pair of frames, and a digest every 60 frames.
            EXPECT_LE(side.counts.datagramsSent / seconds, 125 / 2 + 125 / 60 + 1);
            EXPECT_EQ(side.counts.windowWaits, 0);
            EXPECT_EQ(side.counts.syncWaits, 0);
            EXPECT_LE(side.counts.mostStretchUs, 500);
            stretched += side.counts.stretchedFrames;
        }
        // The sides' speeds differ, and only the stretches keep them in step.
        EXPECT_GT(stretched, 100);
        expectOneMatch(run);
    }
}

} // namespace
