// Reaching the other machine and agreeing the match, one look at the window and the link at a time.
#include "app/online_start.h"

#include "files/options.h"
#include "files/settings.h"
#include "input/devices.h"
#include "input/keyboard.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "online/handshake.h"
#include "online/online_status.h"
#include "screens/online_wait.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

namespace {

// How long one turn of the waiting loop gives the link, and how long a link being closed may take to say
// goodbye.
constexpr uint32_t turnMs = 10;
constexpr uint32_t goodbyeMs = 500;
// How long the handshake may take once connected: a side that does not answer in that time is no game
// of ours, or has gone quiet (a silent host fails the joiner; a silent joiner is let go by the host).
constexpr uint32_t handshakeMs = 10000;

// The match as this host sets it: its settings, its level's bytes, a fresh seed; player 2's name and
// picture come with the joiner's hello.
MatchHeader hostsMatch(const std::string& levelBytes) {
    MatchHeader header;
    header.settings = {settings.name1,    settings.name2,     settings.levelPath, settings.image1,
                       settings.image2,   settings.killLimit, settings.fps,       settings.soundsOn,
                       settings.windowed, settings.language};
    header.optionsText = formatOptions(options);
    header.levelBytes = levelBytes;
    header.seed = SDL_GetTicks();
    return header;
}

void copyText(char* field, size_t size, const std::string& text) {
    std::snprintf(field, size, "%s", text.c_str());
}

// Takes the match's own settings; this machine keeps how it shows and sounds the match.
void takeMatchSettings(const MatchHeader& header) {
    const ReplaySettings& match = header.settings;
    copyText(settings.name1, sizeof settings.name1, match.name1);
    copyText(settings.name2, sizeof settings.name2, match.name2);
    copyText(settings.levelPath, sizeof settings.levelPath, match.levelPath);
    settings.image1 = match.image1;
    settings.image2 = match.image2;
    settings.killLimit = match.killLimit;
    settings.fps = match.fps;
    matchSeed = header.seed;
}

// Whether the joiner can play the header's match: a level the map takes, a kill limit a score can reach.
bool playable(const MatchHeader& header) {
    return header.settings.killLimit >= 1 && static_cast<int>(header.levelBytes.size()) >= mapFileLeastBytes;
}

void sayVersions(const std::string& other) {
    std::fprintf(stderr,
                 "Zarbo: the other player's game is version %s and this one %s (online protocol %u): both "
                 "must run the same version to play online\n",
                 other.c_str(), ZARBO_VERSION, static_cast<unsigned>(onlineProtocolVersion));
}

// The status line and the message of a handshake that was refused; the program's exit status.
int sayRefusal(const Handshake& handshake) {
    switch (handshake.refusal().reason) {
    case ByeReason::version:
        sayVersions(handshake.peerVersion());
        sayOnline("refused", "version " + handshake.peerVersion());
        break;
    case ByeReason::level:
        std::fputs(handshake.refusedByPeer() ? "Zarbo: the other player could not use this match's level\n"
                                             : "Zarbo: the host's match cannot be played: its level is too "
                                               "short or its kill limit below 1\n",
                   stderr);
        sayOnline("refused", "level");
        break;
    case ByeReason::busy:
        std::fputs("Zarbo: the host has its other player already\n", stderr);
        sayOnline("refused", "busy");
        break;
    default:
        std::fputs("Zarbo: the other player left before the match began\n", stderr);
        sayOnline("refused", "cancelled");
        break;
    }
    return 1;
}

// Whether the wait ends with no match: the link refused, unreachable or lost, or the host connected but
// `late` with its handshake; the status line and the message are said then. False while it may still
// lead to a match.
bool linkEnded(const EnetLink& link, const std::string& joined, bool late) {
    if (late) {
        std::fprintf(stderr, "Zarbo: %s answers, but not as a Zarbo host\n", joined.c_str());
        sayOnline("failed", "unreachable");
        return true;
    }
    switch (link.state()) {
    case LinkState::busy:
        std::fputs("Zarbo: the host has its other player already\n", stderr);
        sayOnline("refused", "busy");
        return true;
    case LinkState::unreachable:
    case LinkState::lost:
        std::fprintf(stderr, "Zarbo: no answer from %s\n", joined.c_str());
        sayOnline("failed", "unreachable");
        return true;
    default:
        return false;
    }
}

// Whether the joiner left the host before the match began: its link lost, its wait cancelled, or its
// handshake not done in time.
bool joinerLeft(const EnetLink& link, const std::optional<HostHandshake>& host, bool late) {
    return link.state() == LinkState::lost || (host && late) ||
           (host && host->stage() == HandshakeStage::refused && host->refusedByPeer() &&
            host->refusal().reason == ByeReason::cancelled);
}

} // namespace

void seatLocalPlayer(int local) {
    // Nothing of this machine steers the other fighter: as a computer there, it is given no keys and no
    // pad by the settling.
    Options own = options;
    own.players[1].control = Control::computer;
    settleDevices(own);
    options.players[local] = own.players[0];
    options.devices[local] = own.devices[0];
    options.players[1 - local] = PlayerOptions{};
    options.devices[1 - local] = PlayerDevices{};
    playerKeys[local] = playerKeys[0];
    playerPads[local] = playerPads[0];
    playerPads[1 - local] = -1;
}

std::optional<OnlineStart> startOnline(const CommandLine& line, int& exitStatus,
                                       const MovePreparation& preparation) {
    exitStatus = 1;
    const bool hosting = line.online == OnlineRole::host;
    OnlineStart start;
    start.localPlayer = hosting ? 0 : 1;
    std::string levelBytes;
    if (hosting) {
        const std::optional<std::string> bytes = readMapFile(settings.levelPath);
        if (!bytes || static_cast<int>(bytes->size()) < mapFileLeastBytes) {
            std::fprintf(stderr, "Chyba scriptu Mapa %s neexistuje !!!\n", settings.levelPath);
            sayOnline("failed", std::string("level ") + settings.levelPath);
            return std::nullopt;
        }
        levelBytes = *bytes;
    }
    std::string fault;
    start.link =
        hosting ? EnetLink::listen(line.hostPort, fault) : EnetLink::connect(line.joinAddress, fault);
    if (!start.link) {
        std::fprintf(stderr, "Zarbo: %s\n", fault.c_str());
        sayOnline("failed",
                  hosting ? "port " + std::to_string(line.hostPort) : "address " + line.joinAddress.name);
        return std::nullopt;
    }
    EnetLink& link = *start.link;
    const std::string port = std::to_string(link.port());
    const std::string joined = line.joinAddress.name + " " + std::to_string(line.joinAddress.port);
    if (hosting)
        sayOnline("waiting", port);
    else
        sayOnline("connecting", joined);
    seatLocalPlayer(start.localPlayer);

    std::optional<HostHandshake> host;
    std::optional<JoinHandshake> join;
    const auto talking = [&]() -> Handshake* {
        return host ? static_cast<Handshake*>(&*host) : join ? &*join : nullptr;
    };
    uint32_t talkingSince = 0;
    bool levelTaken = false; // the joiner has the header's level to prepare
    for (;;) {
        const OnlineWait stage = talking() ? OnlineWait::starting
                                 : hosting ? OnlineWait::hosting
                                           : OnlineWait::joining;
        showOnlineWait(stage,
                       hosting ? port : line.joinAddress.name + ":" + std::to_string(line.joinAddress.port));
        if (escapeWhileWaiting()) {
            if (talking())
                talking()->refuse(ByeReason::cancelled, "");
            link.close(goodbyeMs);
            sayOnline("refused", "cancelled");
            return std::nullopt;
        }
        // The computer's moves of the match's level are found in the waits, as the intro's waits find
        // them: the host's from its own file, the joiner's once the header brought it. Each side answers
        // only once they are ready, so that no side builds them while the other plays.
        const bool preparing =
            (hosting || levelTaken) &&
            preparation.prepare(std::chrono::steady_clock::now() + std::chrono::milliseconds(turnMs / 2));
        link.poll(turnMs / 2);
        // The other side has this long for each of its answers: the hello, and the header.
        const bool awaited =
            (host && !host->answered()) || (join && join->stage() == HandshakeStage::talking);
        const bool late = awaited && SDL_GetTicks() - talkingSince >= handshakeMs;
        if (hosting && joinerLeft(link, host, late)) {
            host.reset();
            link.waitAgain();
            sayOnline("waiting", port);
            continue;
        }
        if (linkEnded(link, joined, late))
            return std::nullopt;
        if (link.state() != LinkState::connected)
            continue;
        if (hosting && preparing)
            continue;
        if (!talking())
            talkingSince = SDL_GetTicks();
        if (hosting && !host)
            host.emplace(link, hostsMatch(levelBytes), ZARBO_VERSION);
        if (!hosting && !join)
            join.emplace(link, Hello{onlineProtocolVersion, ZARBO_VERSION, settings.name1, settings.image1});
        if (host)
            host->step();
        if (join) {
            join->step();
            const bool header = join->stage() == HandshakeStage::header;
            if (header && !playable(join->header())) {
                join->refuse(ByeReason::level, "");
            } else if (header && !levelTaken) {
                preparation.prepareFor(join->header().levelBytes);
                levelTaken = true;
            } else if (header && !preparing) {
                join->accept();
            }
        }
        if (talking()->stage() == HandshakeStage::refused) {
            link.close(goodbyeMs);
            exitStatus = sayRefusal(*talking());
            return std::nullopt;
        }
        if (talking()->stage() == HandshakeStage::ready) {
            if (join) {
                // The host starts the match as the accept reaches it, half a round trip after it goes:
                // the joiner starts then too, so that neither begins ahead of the other.
                const uint32_t sentAt = SDL_GetTicks();
                do
                    link.poll(1);
                while (SDL_GetTicks() - sentAt < link.roundTrip() / 2 &&
                       link.state() == LinkState::connected);
            }
            start.header = host ? host->header() : join->header();
            takeMatchSettings(start.header);
            sayOnline("connected", std::to_string(link.roundTrip()));
            return start;
        }
    }
}
