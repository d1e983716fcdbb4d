// The rollback session: the ring of saved worlds, guesses and their corrections, the frames both sides
// confirm (recorded, digested, checked for the match's end), the clock's sync, and the agreed end.
#include "online/rollback_session.h"

#include "match/match.h"
#include "platform/sound.h"
#include "players/player.h"
#include "replay/world_digest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Datagrams one poll reads at most, so that a flood cannot hold the frame.
constexpr int mostDatagramsAPoll = 256;
// Digests of the other side's kept while ours are not ready; more is no honest side's doing.
constexpr size_t mostEarlyDigests = 16;
// The clock's sync: a side further ahead of the other than this (in frames) makes its frame periods
// longer, by stretchUsAFrame microseconds for each frame ahead past it, at most mostStretchUs; one that
// still runs syncHoldAhead frames ahead (a start out of step, a machine much faster than the other)
// holds a frame, at most every syncSpacing frames, so that it settles instead of swinging.
constexpr double stretchFrom = 0.25;
constexpr double stretchUsAFrame = 1000;
constexpr uint32_t mostStretchUs = 500;
constexpr double syncHoldAhead = 3.0;
constexpr int32_t syncSpacing = 8;

} // namespace

const char* onlineEndCode(OnlineEnd end) {
    switch (end) {
    case OnlineEnd::none:
        return "none";
    case OnlineEnd::over:
        return "over";
    case OnlineEnd::escape:
        return "escape";
    case OnlineEnd::peerEscape:
        return "peer-escape";
    case OnlineEnd::peerLost:
        return "peer-lost";
    case OnlineEnd::desync:
        return "desync";
    }
    return "none";
}

RollbackSession::RollbackSession(Link& link, const RollbackOptions& options, FrameWatcher& confirmed)
    : link_(link), options_(options), confirmed_(confirmed) {
    if (!options_.advance)
        options_.advance = advanceMatch;
    options_.inputDelay = std::clamp(options_.inputDelay, 0, mostInputDelay);
    options_.window = std::max(options_.window, 1);
    options_.digestEvery = std::max(options_.digestEvery, 1);
    // From the oldest frame a correction or a confirmation reaches back to, up to the frame about to be
    // played, with room to spare.
    ring_.resize(static_cast<size_t>(options_.window + mostInputDelay + 4));
    // No one presses anything in the frames the input delay puts before the first command.
    local_.assign(static_cast<size_t>(options_.inputDelay), PlayerCommand{});
}

int32_t RollbackSession::confirmedFrame() const {
    return std::min(static_cast<int32_t>(remote_.size()) - 1, now_ - 1);
}

RollbackSession::Saved& RollbackSession::entry(int32_t frame) {
    Saved& saved = ring_[static_cast<size_t>(frame) % ring_.size()];
    if (saved.frame != frame) {
        // The ring is sized so this cannot happen; going on would play from the wrong world.
        std::fprintf(stderr, "The rollback ring holds no world before frame %d\n", frame);
        std::abort();
    }
    return saved;
}

void RollbackSession::saveBefore(int32_t frame) {
    Saved& saved = ring_[static_cast<size_t>(frame) % ring_.size()];
    saved.frame = frame;
    saved.world.save();
    saved.over = players[0]->score >= options_.killLimit || players[1]->score >= options_.killLimit;
    saved.digest = frame > 0 && frame % options_.digestEvery == 0 ? worldDigest() : 0;
    if (frame == now_)
        nowSaved_ = true;
}

PlayerCommand RollbackSession::remoteCommand(int32_t frame) const {
    if (frame < static_cast<int32_t>(remote_.size()))
        return remote_[static_cast<size_t>(frame)];
    // The guess: the other player holds what it held last.
    return remote_.empty() ? PlayerCommand{} : remote_.back();
}

void RollbackSession::commandsOf(int32_t frame, PlayerCommand both[2]) {
    both[options_.localPlayer] = local_[static_cast<size_t>(frame)];
    both[1 - options_.localPlayer] = remoteCommand(frame);
    if (frame == static_cast<int32_t>(played_.size()))
        played_.push_back(both[1 - options_.localPlayer]);
    else
        played_[static_cast<size_t>(frame)] = both[1 - options_.localPlayer];
}

void RollbackSession::play(int32_t frame, bool muted) {
    PlayerCommand both[2];
    commandsOf(frame, both);
    const bool wasMuted = soundsMuted();
    if (muted)
        muteSounds(true);
    options_.advance(both[0], both[1]);
    muteSounds(wasMuted);
}

void RollbackSession::send(const Message& message, bool reliable) {
    const std::string bytes = encodeMessage(message);
    link_.send(bytes, reliable);
    counts_.bytesSent += static_cast<int64_t>(bytes.size());
    ++counts_.datagramsSent;
}

void RollbackSession::sendCommands(bool reliable) {
    for (const FrameDigest& digest : digestsToSend_)
        send(digest, true);
    digestsToSend_.clear();
    Commands m;
    m.frame = now_;
    m.advantage = peerFrame_ < 0 ? 0 : std::clamp(now_ - peerFrame_, -30000, 30000);
    m.confirmed = static_cast<int32_t>(remote_.size()) - 1;
    const int32_t newest = static_cast<int32_t>(local_.size()) - 1;
    int32_t first = peerHas_ + 1;
    // Every frame the other side lacks: unreliably the first run of them, every frame, so a lost datagram
    // is made good by the next; reliably, before a bye, all of them.
    do {
        m.firstFrame = first;
        m.count = std::clamp(newest - first + 1, 0, commandRunLimit);
        for (int i = 0; i < m.count; ++i)
            m.run[static_cast<size_t>(i)] = local_[static_cast<size_t>(first + i)];
        send(m, reliable);
        first += m.count;
    } while (reliable && first <= newest);
    sentMs_ = nowMs_;
    unsent_ = false;
}

void RollbackSession::take(const Commands& m) {
    if (m.frame > peerFrame_) {
        peerFrame_ = m.frame;
        peerAdvantage_ = m.advantage;
    }
    peerHas_ = std::max(peerHas_, std::min(m.confirmed, static_cast<int32_t>(local_.size()) - 1));
    const int32_t known = static_cast<int32_t>(remote_.size()) - 1;
    // An honest side sends from the frame after the newest we told it we have, and is never further
    // ahead than its window and delay let it be.
    if (m.firstFrame > known + 1) {
        ++counts_.refused;
        return;
    }
    const int32_t farthest = now_ + 2 * (options_.window + mostInputDelay) + commandRunLimit;
    for (int i = 0; i < m.count; ++i) {
        const int32_t frame = m.firstFrame + i;
        if (frame <= known)
            continue;
        if (frame > farthest)
            break;
        const PlayerCommand& command = m.run[static_cast<size_t>(i)];
        remote_.push_back(command);
        if (frame < now_ && !(played_[static_cast<size_t>(frame)] == command) &&
            (firstWrong_ < 0 || frame < firstWrong_))
            firstWrong_ = frame;
    }
}

void RollbackSession::take(const FrameDigest& m) {
    const auto ours = std::lower_bound(digests_.begin(), digests_.end(), std::make_pair(m.frame, uint64_t{0}),
                                       [](const auto& a, const auto& b) { return a.first < b.first; });
    if (ours != digests_.end() && ours->first == m.frame) {
        if (ours->second != m.digest)
            desync(m.frame);
        return;
    }
    if (m.frame > recorded_ && peerDigests_.size() < mostEarlyDigests)
        peerDigests_[m.frame] = m.digest;
    else
        ++counts_.refused;
}

void RollbackSession::take(const Bye& m) {
    switch (m.reason) {
    case ByeReason::escape:
        if (phase_ == Phase::playing) {
            // Our offer in return: the newest frame confirmed here; the later of the two is the end.
            correct();
            confirm();
            offered_ = confirmedFrame();
            end_ = OnlineEnd::peerEscape;
            sendCommands(true);
            send(Bye{ByeReason::answer, offered_, ""}, true);
            final_ = std::max(m.frame, offered_);
            phase_ = Phase::settling;
        } else if (phase_ == Phase::ending) {
            // Both pressed Escape: each took the other's offer for an answer.
            final_ = std::max(m.frame, offered_);
            phase_ = Phase::settling;
        }
        break;
    case ByeReason::answer:
        if (phase_ == Phase::ending) {
            final_ = std::max(m.frame, offered_);
            phase_ = Phase::settling;
        }
        break;
    case ByeReason::over:
        // Its commands up to that frame came before the bye; our own confirmation checks the score there.
        if (phase_ == Phase::playing || phase_ == Phase::ending) {
            peerOver_ = m.frame;
            final_ = m.frame;
            end_ = OnlineEnd::over;
            phase_ = Phase::settling;
        }
        break;
    case ByeReason::desync:
        if (phase_ != Phase::finished && end_ != OnlineEnd::desync) {
            desyncFrame_ = m.frame;
            end_ = OnlineEnd::desync;
            final_ = recorded_;
            phase_ = Phase::settling;
        }
        break;
    case ByeReason::version:
    case ByeReason::busy:
    case ByeReason::level:
    case ByeReason::cancelled:
        // Handshake words in the middle of a match: the other side has gone.
        if (phase_ == Phase::playing || phase_ == Phase::ending) {
            end_ = OnlineEnd::peerEscape;
            final_ = confirmedFrame();
            phase_ = Phase::settling;
        }
        break;
    }
}

void RollbackSession::desync(int32_t frame) {
    desyncFrame_ = frame;
    end_ = OnlineEnd::desync;
    final_ = recorded_;
    send(Bye{ByeReason::desync, frame, ""}, true);
    phase_ = Phase::settling;
}

void RollbackSession::correct() {
    if (firstWrong_ < 0)
        return;
    const int32_t from = firstWrong_;
    firstWrong_ = -1;
    entry(from).world.restore();
    // Frames played again were heard the first time: they play no sound now.
    for (int32_t frame = from; frame < now_; ++frame) {
        if (frame > from)
            saveBefore(frame);
        play(frame, true);
    }
    saveBefore(now_);
    ++counts_.rollbacks;
    counts_.replayedFrames += now_ - from;
    counts_.deepest = std::max(counts_.deepest, now_ - from);
}

void RollbackSession::confirm() {
    int32_t limit = confirmedFrame();
    if (phase_ == Phase::ending)
        limit = std::min(limit, offered_);
    if (phase_ == Phase::settling)
        limit = std::min(limit, final_);
    while (recorded_ < limit && phase_ != Phase::finished) {
        const int32_t frame = recorded_ + 1;
        PlayerCommand both[2];
        both[options_.localPlayer] = local_[static_cast<size_t>(frame)];
        both[1 - options_.localPlayer] = remote_[static_cast<size_t>(frame)];
        confirmed_.taken(both);
        recorded_ = frame;
        const Saved& after = entry(frame + 1);
        if ((frame + 1) % options_.digestEvery == 0) {
            digests_.emplace_back(frame, after.digest);
            digestsToSend_.push_back(FrameDigest{frame, after.digest});
            const auto early = peerDigests_.find(frame);
            if (early != peerDigests_.end()) {
                const bool differ = early->second != after.digest;
                peerDigests_.erase(early);
                if (differ) {
                    desync(frame);
                    return;
                }
            }
        }
        if (frame == peerOver_ && !after.over) {
            // The other side saw the kill limit reached where this world did not.
            desync(frame);
            return;
        }
        if (after.over) {
            // The end is decided on confirmed frames only: a guess that reached the limit and was then
            // put right never gets here.
            if (peerOver_ != frame) {
                sendCommands(true);
                send(Bye{ByeReason::over, frame, ""}, true);
            }
            end_ = OnlineEnd::over;
            final_ = frame;
            phase_ = Phase::settling;
            return;
        }
    }
}

void RollbackSession::settle() {
    // Every command up to the last frame must be here first; the other side sent its own before its bye.
    if (final_ > static_cast<int32_t>(remote_.size()) - 1 || final_ > static_cast<int32_t>(local_.size()) - 1)
        return;
    correct();
    while (now_ <= final_) {
        if (!nowSaved_)
            saveBefore(now_);
        play(now_, false);
        ++now_;
        nowSaved_ = false;
    }
    if (!nowSaved_)
        saveBefore(now_);
    confirm();
    // The world as it stood after the last frame, for the victory screen and the recording's scores.
    entry(final_ + 1).world.restore();
    now_ = final_ + 1;
    nowSaved_ = true;
    phase_ = Phase::finished;
}

void RollbackSession::poll(uint32_t nowMs) {
    if (!polled_) {
        heardMs_ = sentMs_ = nowMs;
        polled_ = true;
    }
    nowMs_ = nowMs;
    if (phase_ == Phase::finished)
        return;
    if (!nowSaved_)
        saveBefore(now_);
    std::string datagram;
    for (int i = 0; i < mostDatagramsAPoll && phase_ != Phase::finished && link_.receive(datagram); ++i) {
        DecodedMessage decoded = decodeMessage(datagram);
        if (!decoded.message) {
            ++counts_.refused;
            continue;
        }
        heardMs_ = nowMs;
        if (const auto* commands = std::get_if<Commands>(&*decoded.message))
            take(*commands);
        else if (const auto* digest = std::get_if<FrameDigest>(&*decoded.message))
            take(*digest);
        else if (const auto* bye = std::get_if<Bye>(&*decoded.message))
            take(*bye);
    }
    correct();
    if (phase_ == Phase::playing || phase_ == Phase::ending)
        confirm();
    const bool silent = nowMs - heardMs_ >= options_.timeoutMs;
    if (silent && phase_ == Phase::playing) {
        end_ = OnlineEnd::peerLost;
        final_ = recorded_;
        phase_ = Phase::settling;
    } else if (silent && phase_ == Phase::ending) {
        // No answer: the match ends where this side offered.
        final_ = offered_;
        phase_ = Phase::settling;
    }
    if (phase_ == Phase::settling) {
        settle();
        if (phase_ != Phase::finished && silent) {
            final_ = std::max(recorded_, std::min(final_, confirmedFrame()));
            settle();
        }
    }
    if (phase_ == Phase::finished)
        return;
    // While this side waits it still tells the other what it has, or both could wait for each other; a
    // side that plays sends with every frame already.
    if (nowMs - sentMs_ >= 2 * options_.framePeriodMs)
        sendCommands(false);
    if (phase_ != Phase::playing)
        return;
    if (now_ - static_cast<int32_t>(remote_.size()) + 1 > options_.window) {
        if (lastWindowWait_ != now_)
            ++counts_.windowWaits;
        lastWindowWait_ = now_;
    } else if (aheadAverage_ >= syncHoldAhead && now_ - lastSyncWait_ >= syncSpacing &&
               nowMs >= holdUntilMs_) {
        // Running far ahead of the other side: one frame's wait, which brings both a frame closer, so
        // that neither keeps guessing further than the link makes it.
        holdUntilMs_ = nowMs + options_.framePeriodMs;
        lastSyncWait_ = now_;
        aheadAverage_ -= 1.0;
        ++counts_.syncWaits;
    }
}

bool RollbackSession::mustWait() const {
    if (phase_ == Phase::finished)
        return false;
    if (phase_ != Phase::playing)
        return true;
    return now_ - static_cast<int32_t>(remote_.size()) + 1 > options_.window || nowMs_ < holdUntilMs_;
}

void RollbackSession::next(const PlayerCommand& local, PlayerCommand commands[2]) {
    correct();
    if (!nowSaved_)
        saveBefore(now_);
    local_.push_back(local);
    commandsOf(now_, commands);
    if (peerFrame_ >= 0) {
        // How far ahead of the other side this one runs: half the difference of what each sees of the
        // other, both late by the same link.
        const double ahead = ((now_ - peerFrame_) - peerAdvantage_) / 2.0;
        aheadAverage_ += (ahead - aheadAverage_) / 10;
    }
    stretchUs_ = static_cast<uint32_t>(
        std::clamp((aheadAverage_ - stretchFrom) * stretchUsAFrame, 0.0, double{mostStretchUs}));
    if (stretchUs_ > 0) {
        ++counts_.stretchedFrames;
        counts_.stretchedUs += stretchUs_;
        counts_.mostStretchUs = std::max(counts_.mostStretchUs, static_cast<int32_t>(stretchUs_));
    }
    ++now_;
    nowSaved_ = false;
    unsent_ = true;
}

void RollbackSession::pace(uint32_t nowMs, uint32_t sleepMs) {
    nowMs_ = nowMs;
    // The pacing plays two frames a period, the second a while after the first (from at once to half a
    // period), and each sleeps until a period after the one before it reached its wait. The datagram
    // goes before the longer of the two sleeps, so it carries both frames' commands and neither's waits
    // long; frames that do not come two a period (their work takes most of it) send once a period.
    const uint32_t period = options_.framePeriodMs;
    const uint32_t since = nowMs - sentMs_;
    const bool longerSleep = 2 * sleepMs >= period && since > period / 2;
    const bool unpaired = 2 * sleptMs_ < period && since >= period;
    sleptMs_ = sleepMs;
    if (unsent_ && phase_ != Phase::finished && (longerSleep || unpaired))
        sendCommands(false);
}

void RollbackSession::escape() {
    if (phase_ != Phase::playing)
        return;
    if (!nowSaved_)
        saveBefore(now_);
    correct();
    confirm();
    if (phase_ != Phase::playing)
        return;
    offered_ = confirmedFrame();
    end_ = OnlineEnd::escape;
    phase_ = Phase::ending;
    sendCommands(true);
    send(Bye{ByeReason::escape, offered_, ""}, true);
}
