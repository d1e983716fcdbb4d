// The two-sided online match of the tests and benchmarks.
#include "online_match.h"

#include "ai/computer.h"
#include "ai/move_map.h"
#include "files/options.h"
#include "match/frame_loop.h"
#include "match/match.h"
#include "match/pacing.h"
#include "online/online_source.h"
#include "players/player.h"
#include "replay/playback.h"
#include "replay/world_digest.h"
#include "replay/world_snapshot.h"
#include "statistics/match_statistics.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace {

constexpr uint32_t framePeriodMs = 16;

// Which side's turn it is, for callbacks that serve both sides. It is set before a side's world is
// restored and means nothing outside a turn.
int sideNow = 0;

// The confirmed frames a side's session hands over, kept as its replay.
class Keeper : public FrameWatcher {
  public:
    explicit Keeper(Replay& replay) : replay_(replay) {}
    // Both lists grow together, so one index is the same frame for both players.
    void taken(const PlayerCommand commands[2]) override {
        replay_.commands[0].push_back(commands[0]);
        replay_.commands[1].push_back(commands[1]);
    }

  private:
    Replay& replay_;
};

// This side's player at the screen: its steering or its computer, in its own slot.
class Steering : public CommandSource {
  public:
    Steering(const OnlineSide& side, int player, const RollbackSession& session)
        : side_(side), player_(player), session_(session) {}
    bool hasFrames() const override { return true; }
    // The other player's slot is left neutral here, because this source speaks only for its own
    // side.
    void next(PlayerCommand commands[2]) override {
        commands[1 - player_] = PlayerCommand{};
        commands[player_] = side_.steer ? side_.steer(session_.nextFrame()) : computerCommand(player_);
    }

  private:
    const OnlineSide& side_;
    int player_;
    const RollbackSession& session_;
};

bool never() {
    return false;
}

// One of the two simulated machines. Its members refer to each other: the keeper to the result's
// replay, the session to the keeper, the steering to the session. They are therefore declared in
// that order, and a Machine must stay where it was built.
struct Machine {
    Machine(const OnlineSide& setup, int player, SimulatedWire& wire, RollbackOptions rollback,
            const Replay& header)
        : side(setup), keeper(result.replay) {
        // The keeper already refers to this replay; assigning to it fills the same object, so the
        // reference holds and the confirmed commands follow the header.
        result.replay = header;
        rollback.localPlayer = player;
        rollback.advance = setup.advance;
        session = std::make_unique<RollbackSession>(wire.end(player), rollback, keeper);
        steering = std::make_unique<Steering>(side, player, *session);
        source = std::make_unique<OnlineSource>(*session, *steering, player);
        stage = {drawMatchFrame, setup.advance ? setup.advance : advanceMatch, never};
    }
    const OnlineSide& side;
    OnlineSideResult result;
    Keeper keeper;
    std::unique_ptr<RollbackSession> session;
    std::unique_ptr<Steering> steering;
    std::unique_ptr<OnlineSource> source;
    Stage stage{};
    // Both sides play in the same global world, so each keeps its own copy here while the other
    // has its turn.
    WorldSnapshot world;
    uint32_t nextFrameMs = 0;
    uint32_t nextFrameTick = 0; // the live pacing's own, on this side's clock
    uint32_t lagMs = 0;         // how far the stretches have set this side's clock back
    int64_t lagUs = 0;          // and the part of a millisecond still to come
    bool gone = false;
    bool escaped = false;
    bool done() const { return gone || session->finished(); }
};

// A file that cannot be opened gives an empty string, not an error.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// How long the frame just played sleeps before the next one, and when that is.
void paceAfterFrame(Machine& m, uint32_t ms) {
    uint32_t sleepMs = framePeriodMs;
    // A slow frame ends one millisecond later. Only this function's copy of the time moves, not
    // the match's clock.
    if (m.side.slowEvery > 0 && m.session->nextFrame() % m.side.slowEvery == 0)
        ++ms;
    if (m.side.livePacing) {
        // The pacing's own rule, on this side's clock and with its own next tick.
        const uint32_t kept = nextFrameTick;
        // The pacing has a single global next tick. Each side's own is swapped in for the call and
        // the global put back, or the two sides would pace each other.
        nextFrameTick = m.nextFrameTick;
        sleepMs = frameSleep(ms - m.lagMs);
        m.nextFrameTick = nextFrameTick;
        nextFrameTick = kept;
    }
    m.session->pace(ms, sleepMs);
    // Whole milliseconds are taken and the rest carried over: two stretches of 700 us give 0 ms,
    // then 1 ms with 400 us left.
    m.lagUs += m.session->stretchUs();
    const uint32_t stretchMs = static_cast<uint32_t>(m.lagUs / 1000);
    m.lagUs %= 1000;
    m.lagMs += stretchMs;
    m.nextFrameMs = ms + sleepMs + stretchMs;
}

} // namespace

int onlineSideNow() {
    return sideNow;
}

// Plays both sides in one thread on a simulated clock that advances a millisecond at a time. The
// match is started once, and both machines begin from a snapshot of that same world.
OnlineRun playOnlineMatch(const std::filesystem::path& level, uint32_t seed, int32_t killLimit,
                          const LinkConditions& conditions, const RollbackOptions& rollback,
                          const OnlineSide sides[2], uint32_t mostMs) {
    Replay header;
    header.settings = {"Ada", "Bob", level.string(), 2, 3, killLimit, 60, 0, 0, 0};
    header.levelBytes = fileBytes(level);
    header.seed = seed;
    options = Options{};
    startReplayMatch(header);
    resetStatistics();
    MoveMap moves;
    // The moves are built once and shared by both computers, and not at all when both sides are
    // steered.
    if (!sides[0].steer || !sides[1].steer)
        moves = buildMoveMap();
    for (int player = 0; player < 2; ++player)
        if (!sides[player].steer)
            startComputer(player, Skill::hard, seed, moves);

    // These two values replace the caller's, so both sessions agree with the header and with the
    // pacing here.
    RollbackOptions shared = rollback;
    shared.killLimit = killLimit;
    shared.framePeriodMs = framePeriodMs;
    SimulatedWire wire(conditions);
    std::unique_ptr<Machine> machines[2];
    for (int player = 0; player < 2; ++player) {
        machines[player] = std::make_unique<Machine>(sides[player], player, wire, shared, header);
        machines[player]->world.save();
        machines[player]->nextFrameMs = sides[player].startMs;
    }
    HeadlessClock clock;
    FrameWatcher nobody;
    OnlineRun run;
    uint32_t ms = 0;
    for (; ms < mostMs && !(machines[0]->done() && machines[1]->done()); ++ms) {
        wire.setNow(ms);
        for (int player = 0; player < 2; ++player) {
            Machine& m = *machines[player];
            if (m.done() || ms < m.nextFrameMs)
                continue;
            // A negative goneAt means the side stays. A side that goes has its wire cut without an
            // escape, so its session is never told.
            if (m.side.goneAt >= 0 && m.session->nextFrame() >= m.side.goneAt) {
                m.gone = true;
                wire.cut(player);
                continue;
            }
            sideNow = player;
            // From here to the save below the globals hold this side's world; code that reads or
            // changes the match for this side belongs in between.
            m.world.restore();
            m.session->poll(ms);
            if (!m.escaped && m.side.escapeAt >= 0 && m.session->nextFrame() >= m.side.escapeAt) {
                m.escaped = true;
                m.session->escape();
            }
            // A frame that does not sleep is followed by the next at once, polled first as ever.
            while (!m.session->finished() && !m.session->mustWait()) {
                playFrame(m.stage, *m.source, clock, nobody);
                ++m.result.framesPlayed;
                paceAfterFrame(m, ms);
                // The side's turn ends once its next frame lies in the future. If the session must
                // wait instead, nextFrameMs stays in the past and the side is polled again every
                // millisecond.
                if (m.nextFrameMs > ms)
                    break;
                m.session->poll(ms);
            }
            // The digest and score are read now, while this side's world is in the globals. It
            // happens once, as a finished side gets no more turns.
            if (m.session->finished()) {
                OnlineSideResult& r = m.result;
                r.finalDigest = worldDigest();
                r.score[0] = players[0]->score;
                r.score[1] = players[1]->score;
                r.finishedAtMs = ms;
            }
            m.world.save();
        }
        // Sampled ten times a simulated second while both sides play; a positive gap means side 0
        // is ahead.
        if (ms % 100 == 0 && !machines[0]->done() && !machines[1]->done())
            run.frameGaps.push_back(machines[0]->session->nextFrame() - machines[1]->session->nextFrame());
    }
    run.elapsedMs = ms;
    // An unfinished side is reported too, but its final digest, score and finishing time were
    // never filled in.
    for (int player = 0; player < 2; ++player) {
        Machine& m = *machines[player];
        if (!sides[player].steer)
            stopComputer(player);
        OnlineSideResult& r = m.result;
        r.end = m.session->end();
        r.lastFrame = m.session->lastFrame();
        r.desyncFrame = m.session->desyncFrame();
        r.digests = m.session->confirmedDigests();
        r.counts = m.session->counts();
        r.bytesSent = wire.bytesSent(player);
        // The move comes last, since the keeper still refers to this replay: the session must take
        // no frames afterwards.
        run.side[player] = std::move(m.result);
    }
    return run;
}
