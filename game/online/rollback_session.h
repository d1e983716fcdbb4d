// One machine's side of an online match with rollback: this machine's player's commands are played at
// once (after a short input delay), the other's are guessed until they arrive, and a wrong guess is put
// right by going back to a saved world and playing the frames again with the real commands.
//
// How a live online match drives it, once both machines have started the same match (the host's
// header: settings, level, seed) and the world stands before its first frame:
//
//     RollbackOptions options;                 // localPlayer 0 on the host, 1 on the joiner;
//     options.killLimit = settings.killLimit;  // digestEvery = settings.fps (a second), and
//     options.framePeriodMs = 1000 / settings.fps;
//     RollbackSession session(link, options, matchRecording); // replay/recorder.h's watcher
//     OnlineSource source(session, playersAtTheScreen, slot);   // online/online_source.h
//     FrameWatcher nobody;                                      // the session records, not the loop
//     playFrames(recordedMatch, source, onlineClock, nobody);
//
// where onlineClock is the live window's clock with changes to its takeEvents and its wait. In
// takeEvents, Escape, instead of ending the play, calls session.escape(); and after the events it calls
// session.poll(now) and then, while session.mustWait() and not session.finished(), services the network
// for a millisecond, takes the events again (Escape still counts) and polls again. It returns
// !session.finished(), so the loop stops when the match's end is agreed: the world then stands after the
// match's last frame, with its scores, and the recording holds exactly the confirmed frames up to it.
// Its wait paces the frames as an offline match is paced, and calls session.pace(now, sleep) with the
// sleep the pacing chose before it sleeps (the commands go out then), and makes each frame's period
// longer by session.stretchUs() microseconds (the clock's sync). Then recordMatchEnd(), the status line
// from onlineEndCode(session.end()) (and session.desyncFrame() for a desync), and the victory screen.
// poll runs before every frame, which the clock does. The session's last bye is sent reliably as it
// finishes: let the network flush it (ENet's disconnect_later) before closing.
#pragma once

#include "input/command.h"
#include "match/frame_loop.h"
#include "online/link.h"
#include "online/messages.h"
#include "replay/world_snapshot.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The input delay the session plays with unless told otherwise: rollback_bench measures why.
constexpr int defaultInputDelay = 3;
constexpr int mostInputDelay = 3;
// Frames this side plays on guesses before it waits for the other's commands instead.
constexpr int defaultPredictionWindow = 12;
// Nothing heard for this long ends the match.
constexpr uint32_t peerTimeoutMs = 5000;

struct RollbackOptions {
    int localPlayer = 0; // 0 on the host, 1 on the joiner
    int inputDelay = defaultInputDelay;
    int window = defaultPredictionWindow;
    int32_t killLimit = 10;
    // Frames between two comparisons of the world digest: a second at the match's frame rate.
    int digestEvery = 60;
    uint32_t framePeriodMs = 16;
    uint32_t timeoutMs = peerTimeoutMs;
    // The world's step of one frame; tests put their own around the match's.
    void (*advance)(const PlayerCommand& first, const PlayerCommand& second) = nullptr; // advanceMatch
};

// How an online match ended, as the game's status line says it.
enum class OnlineEnd { none, over, escape, peerEscape, peerLost, desync };
// The status line's word for it: "over", "escape", "peer-escape", "peer-lost", "desync".
const char* onlineEndCode(OnlineEnd end);

// What the session did, for the tests, the benchmarks and a quality indicator.
struct RollbackCounts {
    int32_t rollbacks = 0;       // corrections made
    int32_t replayedFrames = 0;  // frames played again by them
    int32_t deepest = 0;         // the most frames one correction played again
    int32_t windowWaits = 0;     // frames held because the guesses went as far as the window allows
    int32_t syncWaits = 0;       // frames held because this side ran far ahead of the other
    int32_t stretchedFrames = 0; // frames whose period was made a little longer to keep in step
    int64_t stretchedUs = 0;     // by how many microseconds, all of them together
    int32_t mostStretchUs = 0;   // the longest one stretch
    int32_t refused = 0;         // datagrams the decoder refused, or that made no sense here
    int64_t bytesSent = 0;       // the datagrams' own bytes, without the network's headers
    int32_t datagramsSent = 0;
};

class RollbackSession {
  public:
    // `confirmed` sees each frame's two commands once both are known (the recording), in order, up to
    // and including the match's last frame; never a guessed one. The world must stand before frame 0.
    RollbackSession(Link& link, const RollbackOptions& options, FrameWatcher& confirmed);
    RollbackSession(const RollbackSession&) = delete;
    RollbackSession& operator=(const RollbackSession&) = delete;

    // Takes what has arrived over the link and acts on it: corrections, the frames both sides' commands
    // confirm, the digests, the other side's bye, and the end once it is agreed. `nowMs` is a steady
    // millisecond clock. Call it before every frame and while waiting.
    void poll(uint32_t nowMs);

    // Whether the next frame must wait: the guesses reach the window, this side runs ahead of the other,
    // or the match's end is being agreed.
    bool mustWait() const;

    // The commands of the next frame, with this machine's player's command `local` (played after the
    // input delay); the frame loop then plays the frame. Only while !mustWait() and !finished().
    void next(const PlayerCommand& local, PlayerCommand commands[2]);

    // The frame loop is about to sleep `sleepMs` until its next frame: the commands played since the
    // last datagram go out in one now when this is the longer of the two sleeps the pacing makes in a
    // frame period, or, when frames do not come two a period, once a period. So a side sends about
    // once a frame period, and no command waits the longer sleep to be sent.
    void pace(uint32_t nowMs, uint32_t sleepMs);

    // How many microseconds longer to make the coming frame's period: while this side runs ahead of
    // the other by more than half a frame, a fraction of a millisecond, more the further ahead it is, so
    // that it falls back into step without holding a frame.
    uint32_t stretchUs() const { return stretchUs_; }

    // This side's Escape: offers the other side to end the match after the newest frame confirmed here.
    void escape();

    // Whether the match's end is agreed and the world stands after its last frame.
    bool finished() const { return phase_ == Phase::finished; }
    OnlineEnd end() const { return end_; }
    // The first frame whose digests differed, for a desync; else -1.
    int32_t desyncFrame() const { return desyncFrame_; }
    // The match's last frame once finished (-1 when it ended before its first).
    int32_t lastFrame() const { return final_; }

    // The frame about to be played, and the newest frame whose commands both are known here.
    int32_t nextFrame() const { return now_; }
    int32_t confirmedFrame() const;

    // The world digests this side computed for confirmed frames, by frame, in order.
    const std::vector<std::pair<int32_t, uint64_t>>& confirmedDigests() const { return digests_; }
    const RollbackCounts& counts() const { return counts_; }

  private:
    enum class Phase { playing, ending, settling, finished };
    struct Saved {
        int32_t frame = -1; // the frame this world stands before
        WorldSnapshot world;
        bool over = false;   // a score at the kill limit in it
        uint64_t digest = 0; // on frames after a digest frame
    };

    void take(const Commands& message);
    void take(const FrameDigest& message);
    void take(const Bye& message);
    void send(const Message& message, bool reliable);
    // The digests waiting for the next commands, then the commands: one datagram on the wire.
    void sendCommands(bool reliable);
    PlayerCommand remoteCommand(int32_t frame) const;
    // Both commands of a frame about to be played, noting the other side's as the one it is played with.
    void commandsOf(int32_t frame, PlayerCommand both[2]);
    void play(int32_t frame, bool muted);
    Saved& entry(int32_t frame);
    void saveBefore(int32_t frame);
    void correct();
    void confirm();
    void desync(int32_t frame);
    void settle();

    Link& link_;
    RollbackOptions options_;
    FrameWatcher& confirmed_;
    std::vector<Saved> ring_;
    std::vector<PlayerCommand> local_;  // by frame, the input delay's empty frames first
    std::vector<PlayerCommand> remote_; // by frame, every one known from frame 0
    std::vector<PlayerCommand> played_; // the other side's command each frame was last played with
    int32_t now_ = 0;
    bool nowSaved_ = false;
    int32_t firstWrong_ = -1; // the earliest frame played on a wrong guess, or -1
    int32_t recorded_ = -1;   // the newest frame the recording has
    int32_t peerHas_ = -1;    // the newest frame of ours the other side has all up to
    int32_t peerFrame_ = -1;  // the newest frame the other side said it was about to play
    int32_t peerAdvantage_ = 0;
    double aheadAverage_ = 0; // how many frames this side runs ahead, smoothed
    int32_t lastSyncWait_ = -1;
    int32_t lastWindowWait_ = -1;
    uint32_t nowMs_ = 0;
    uint32_t heardMs_ = 0;
    uint32_t sentMs_ = 0;
    uint32_t holdUntilMs_ = 0;
    bool polled_ = false;
    uint32_t stretchUs_ = 0;
    bool unsent_ = false;                     // commands played since the last datagram
    uint32_t sleptMs_ = 0;                    // how long the frame loop slept after the frame before
    std::map<int32_t, uint64_t> peerDigests_; // digests the other side sent before ours were ready
    std::vector<FrameDigest> digestsToSend_;  // ours, sent with the next commands
    std::vector<std::pair<int32_t, uint64_t>> digests_;
    Phase phase_ = Phase::playing;
    OnlineEnd end_ = OnlineEnd::none;
    int32_t offered_ = -1;  // the last frame this side offered to end after
    int32_t final_ = -1;    // the match's last frame, once agreed
    int32_t peerOver_ = -1; // the frame after which the other side saw the kill limit reached
    int32_t desyncFrame_ = -1;
    RollbackCounts counts_;
};
