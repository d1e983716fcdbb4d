// The recording of the match: the header from the settings, options and seed; commands frame by frame.
#include "replay/recorder.h"

#include "files/file_write.h"
#include "files/options.h"
#include "files/settings.h"
#include "players/player.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

Replay current;
bool recordingStarted = false;
bool saved = false;
bool tooLong = false;
// The match is over: the scores are the ones it ended with, whatever the victory screen brings.
bool matchEnded = false;

// The plain ASCII letter of each Windows-1250 letter from 0xC0 on; _ for the two signs among them.
constexpr char accentedLetters[] = "RAAAALCCCEEEEIIDDNNOOOO_RUUUUYTs"
                                   "raaaalccceeeeiiddnnoooo_ruuuuyt_";

char plainLetter(unsigned char c) {
    if (c >= 0xC0)
        return accentedLetters[c - 0xC0];
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0xAA:
        return 'S';
    case 0x9A:
    case 0x9C:
    case 0xBA:
        return 's';
    case 0x8D:
        return 'T';
    case 0x9D:
        return 't';
    case 0x8E:
    case 0x8F:
    case 0xAF:
        return 'Z';
    case 0x9E:
    case 0x9F:
    case 0xBF:
        return 'z';
    case 0xA3:
    case 0xBC:
        return 'L';
    case 0xB3:
    case 0xBE:
        return 'l';
    case 0xA5:
        return 'A';
    case 0xB9:
        return 'a';
    default:
        return '_';
    }
}

std::string safeName(const std::string& text) {
    std::string safe;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain =
            (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '-';
        safe += plain ? c : u >= 0x80 ? plainLetter(u) : '_';
    }
    return safe;
}

// The level file's own name, without its folders and its extension.
std::string levelName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void saveAtExit() {
    saveRecording();
}

void takeScores() {
    current.score1 = players[0] ? players[0]->score : 0;
    current.score2 = players[1] ? players[1]->score : 0;
}

} // namespace

void startRecording(const std::string& levelBytes, uint32_t seed) {
    current = Replay{};
    current.gameVersion = ZARBO_VERSION;
    current.recordedAt = std::time(nullptr);
    current.settings = {settings.name1,    settings.name2,     settings.levelPath, settings.image1,
                        settings.image2,   settings.killLimit, settings.fps,       settings.soundsOn,
                        settings.windowed, settings.language};
    current.optionsText = formatOptions(options);
    current.levelBytes = levelBytes;
    current.seed = seed;
    recordingStarted = true;
    saved = false;
    tooLong = false;
    matchEnded = false;
}

void recordCommands(const PlayerCommand commands[2]) {
    if (current.commands[0].size() >= replayFramesLimit) {
        if (!tooLong)
            std::fprintf(stderr,
                         "Zarbo: the match is longer than a replay can hold; its first %u frames are kept\n",
                         static_cast<unsigned>(replayFramesLimit));
        tooLong = true;
        return;
    }
    current.commands[0].push_back(commands[0]);
    current.commands[1].push_back(commands[1]);
}

void recordVictoryFrame() {
    ++current.victoryFrames;
}

void recordMatchEnd() {
    takeScores();
    matchEnded = true;
}

const Replay& recording() {
    if (!matchEnded)
        takeScores();
    return current;
}

void saveRecording() {
    if (!recordingStarted || saved)
        return;
    saved = true;
    const ReplaySettings& s = current.settings;
    const std::string name = replayFileName(current.recordedAt, s.levelPath, s.name1, s.name2);
    std::string fault;
    if (writeReplayFile("replays", name, encodeReplay(recording()), fault).empty())
        std::fprintf(stderr, "Zarbo: the replay could not be written to replays/%s: %s\n", name.c_str(),
                     fault.c_str());
}

void saveRecordingAtExit() {
    static bool registered = false;
    if (!registered)
        std::atexit(saveAtExit);
    registered = true;
}

std::string replayFileName(std::time_t startedAt, const std::string& levelPath, const std::string& name1,
                           const std::string& name2) {
    char when[32];
    std::tm local{};
    localtime_r(&startedAt, &local);
    std::strftime(when, sizeof when, "%Y-%m-%d_%H-%M-%S", &local);
    // A file name holds at most 255 bytes: the time (19), three _, two names of at most 29 bytes, a -99
    // of a second match in one second and .zrp take 87 of them; the level's part is cut to fit the rest,
    // which also leaves room for the 7 bytes the temporary file adds to the name without the -99.
    const std::string level = safeName(levelName(levelPath)).substr(0, longestLevelPart);
    return std::string(when) + "_" + level + "_" + safeName(name1) + "_" + safeName(name2) + ".zrp";
}

std::string writeReplayFile(const std::string& folder, const std::string& name, const std::string& bytes,
                            std::string& fault) {
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        fault = std::strerror(errno);
        return "";
    }
    // A second match in the same second gets name-2.zrp rather than replacing the first.
    const FileWrite written = writeWholeFile(folder + "/" + name, bytes, WriteRule::neverReplace);
    if (written.fault != 0)
        fault = writeFaultWords(written.fault);
    return written.path;
}
