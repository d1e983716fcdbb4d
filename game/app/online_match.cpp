// The live online match: the window's clock with the network in its events, the session's end said on
// the status line, and the victory screen with the link still answering until it is over.
#include "app/online_match.h"

#include "app/online_start.h"
#include "files/options.h"
#include "files/settings.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "match/frame_loop.h"
#include "match/live_clock.h"
#include "match/match.h"
#include "match/pacing.h"
#include "online/online_source.h"
#include "online/online_status.h"
#include "online/rollback_session.h"
#include "replay/playback.h"
#include "replay/recorder.h"
#include "screens/victory.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// How often the round trip is said on the status line and in the window's title.
constexpr uint32_t reportEveryMs = 1000;
// How long the link may take to say goodbye once the victory screen is over.
constexpr uint32_t goodbyeMs = 500;

// The link while a match is played, so that a game closed half-way (the window's close box, Ctrl+C,
// SIGTERM) still tells the other side it has gone.
EnetLink* openLink = nullptr;

void sayGoneAtExit() {
    if (!openLink)
        return;
    openLink->send(encodeMessage(Bye{ByeReason::cancelled, -1, ""}), true);
    openLink->close(goodbyeMs);
    openLink = nullptr;
}

// The window's title while the match plays: the game's own title, the round trip, and whether this side
// waited for the other in the last second. It covers nothing of the play area or the status bar.
void showQuality(uint32_t roundTrip, bool waited) {
    const bool czech = settings.language == 0;
    const std::string title =
        std::string("Zarbo Deatmatch - online, ") + (czech ? "odezva " : "round trip ") +
        std::to_string(roundTrip) + " ms" +
        (waited ? (czech ? ", ceka na soupere" : ", waiting for the other player") : "");
    SDL_WM_SetCaption(title.c_str(), nullptr);
}

// The live window for an online match: no pause (the other player plays on), Escape offered to the
// other side instead of ending the play, the session fed from the link before every frame and while it
// must wait, and the frames paced as an offline match's are, on a clock the sync sets back by fractions
// of a millisecond.
class OnlineClock : public LiveClock {
  public:
    OnlineClock(EnetLink& link, RollbackSession& session)
        : LiveClock(false), link_(link), session_(session) {}

    // The offline pacing (match/pacing.h) with this side's ticks: SDL's, late by the stretches so far.
    // A stretch makes this frame's sleep longer and sets the ticks back by as much, so every later
    // frame comes that much later and the pacing itself is unchanged.
    void wait() override {
        using namespace std::chrono;
        const auto now = steady_clock::now();
        const int64_t onlineUs = duration_cast<microseconds>(now - startedAt_).count() - lagUs_;
        const uint32_t sleepMs = frameSleep(startTick_ + static_cast<uint32_t>(onlineUs / 1000));
        session_.pace(SDL_GetTicks(), sleepMs);
        link_.poll(0);
        const uint32_t stretchUs = session_.stretchUs();
        lagUs_ += stretchUs;
        std::this_thread::sleep_until(now + milliseconds(sleepMs) + microseconds(stretchUs));
    }

    bool takeEvents() override {
        listen();
        while (session_.mustWait() && !session_.finished()) {
            link_.poll(1);
            listen();
        }
        report();
        return !session_.finished();
    }

  private:
    void listen() {
        drainEvents();
        if (keyState[keyEscape])
            session_.escape();
        link_.poll(0);
        session_.poll(SDL_GetTicks());
    }

    void report() {
        const uint32_t now = SDL_GetTicks();
        if (now - reportedAt_ < reportEveryMs)
            return;
        reportedAt_ = now;
        const int32_t waits = session_.counts().windowWaits;
        showQuality(link_.roundTrip(), waits > windowWaits_);
        windowWaits_ = waits;
        sayOnline("rtt", std::to_string(link_.roundTrip()));
    }

    EnetLink& link_;
    RollbackSession& session_;
    uint32_t reportedAt_ = SDL_GetTicks();
    int32_t windowWaits_ = 0;
    const uint32_t startTick_ = SDL_GetTicks();
    const std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
    int64_t lagUs_ = 0;
};

// The victory screen's window, which keeps the link answering: the other side may still need this
// side's last commands to agree the end.
class VictoryClock : public LiveClock {
  public:
    explicit VictoryClock(EnetLink& link) : LiveClock(false), link_(link) {}
    bool takeEvents() override {
        link_.poll(0);
        return LiveClock::takeEvents();
    }

  private:
    EnetLink& link_;
};

// The match both machines start from the header: a recording's start, with this machine's own sounds,
// window, language and choices.
Replay matchOf(const MatchHeader& header) {
    Replay start;
    start.settings = header.settings;
    start.settings.soundsOn = settings.soundsOn;
    start.settings.windowed = settings.windowed;
    start.settings.language = settings.language;
    start.optionsText = formatOptions(options);
    start.levelBytes = header.levelBytes;
    start.seed = header.seed;
    return start;
}

// The status line and message of the session's end, and on standard error how the connection served.
void sayEnd(const RollbackSession& session) {
    const RollbackCounts& counts = session.counts();
    std::fprintf(stderr,
                 "Zarbo: the online match played %d frames; %d corrections played %d frames again; %d frames "
                 "waited for the other side's keys and %d to keep in step with it; %d frame periods were "
                 "stretched to keep in step, by %lld us in all, at most %d us\n",
                 session.lastFrame() + 1, counts.rollbacks, counts.replayedFrames, counts.windowWaits,
                 counts.syncWaits, counts.stretchedFrames, static_cast<long long>(counts.stretchedUs),
                 counts.mostStretchUs);
    switch (session.end()) {
    case OnlineEnd::peerEscape:
        std::fputs("Zarbo: the other player ended the match\n", stderr);
        break;
    case OnlineEnd::peerLost:
        std::fprintf(stderr,
                     "Zarbo: nothing was heard from the other player for %u seconds: the match ends "
                     "here, and its replay is kept\n",
                     static_cast<unsigned>(peerTimeoutMs / 1000));
        break;
    case OnlineEnd::desync:
        std::fprintf(stderr,
                     "Zarbo: the two machines' matches differ after frame %d: the match stops, and both "
                     "replays are kept to find out why\n",
                     session.desyncFrame());
        break;
    default:
        break;
    }
    sayOnline("ended",
              std::string(onlineEndCode(session.end())) +
                  (session.end() == OnlineEnd::desync ? " " + std::to_string(session.desyncFrame()) : ""));
}

} // namespace

int playOnline(const CommandLine& line) {
    int exitStatus = 1;
    std::optional<OnlineStart> start = startOnline(line, exitStatus);
    if (!start)
        return exitStatus;
    EnetLink& link = *start->link;
    openLink = &link;
    std::atexit(sayGoneAtExit);
    // An online match starts as a recording's header starts one: its level from the bytes, its seed,
    // fresh counters; the recording of it begins there too.
    const Replay match = matchOf(start->header);
    startReplayMatch(match);
    startRecording(match.levelBytes, match.seed);
    saveRecordingAtExit();
    startControls(match.seed);

    RollbackOptions rollback;
    rollback.localPlayer = start->localPlayer;
    rollback.killLimit = settings.killLimit;
    rollback.digestEvery = std::max(settings.fps, 1);
    rollback.framePeriodMs = static_cast<uint32_t>(std::max(1000 / settings.fps, 1));
    MatchRecording recording;
    RollbackSession session(link, rollback, recording);
    PlayersControls atTheScreen;
    OnlineSource source(session, atTheScreen, start->localPlayer);
    OnlineClock clock(link, session);
    FrameWatcher nobody;
    playFrames(recordedMatch, source, clock, nobody);
    recordMatchEnd();
    sayEnd(session);
    // A match that broke off ends at once, with its replay; one that ended shows who won.
    if (session.end() == OnlineEnd::peerLost || session.end() == OnlineEnd::desync) {
        saveRecording();
        openLink = nullptr;
        link.close(goodbyeMs);
        return 0;
    }
    startVictoryScreen();
    IdleSource victory(victoryScreenFrames);
    VictoryClock victoryClock(link);
    VictoryRecording victoryRecording;
    playFrames(victoryScreen, victory, victoryClock, victoryRecording);
    saveRecording();
    openLink = nullptr;
    link.close(goodbyeMs);
    return 0;
}
