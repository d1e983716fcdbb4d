// Starting the game with posix_spawn, its output redirected into files, and reaping it afterwards.
#include "game_start.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::vector<pid_t> runningGames;

// One output file being prepared for the next game. The previous game's file is not touched until the
// new game runs: the new output goes to a temporary file beside it, renamed over it then.
struct LogFile {
    std::string name;
    std::string temporary;
    int fd = -1;
};

// Returns false with the reason in `error` when the file cannot be prepared.
bool openLog(LogFile& log, std::string& error) {
    log.temporary = log.name + ".XXXXXX";
    log.fd = mkostemp(log.temporary.data(), O_CLOEXEC);
    if (log.fd >= 0 && fchmod(log.fd, 0644) == 0)
        return true;
    error = std::strerror(errno);
    if (log.fd >= 0) {
        close(log.fd);
        unlink(log.temporary.c_str());
        log.fd = -1;
    }
    return false;
}

// Gives the file its place once the game runs, or drops it when the game did not start.
void closeLog(const LogFile& log, bool started) {
    if (log.fd < 0)
        return;
    if (!started || std::rename(log.temporary.c_str(), log.name.c_str()) != 0)
        unlink(log.temporary.c_str());
    close(log.fd);
}

} // namespace

GameStart startGame(const std::string& program) {
    const std::string path = "./" + program;
    GameStart start;
    LogFile logs[] = {{"stdout.txt", "", -1}, {"stderr.txt", "", -1}};
    if (!openLog(logs[0], start.error) || !openLog(logs[1], start.error)) {
        closeLog(logs[0], false);
        return start;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, logs[0].fd, 1);
    posix_spawn_file_actions_adddup2(&actions, logs[1].fd, 2);
    // The game gets a clean signal state, whatever the toolkit blocked or ignored in the launcher.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    const int result = posix_spawn(&start.pid, path.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        start.pid = -1;
        start.error = std::strerror(result);
    } else {
        runningGames.push_back(start.pid);
    }
    for (const LogFile& log : logs)
        closeLog(log, result == 0);
    return start;
}

int reapFinishedGames() {
    runningGames.erase(std::remove_if(runningGames.begin(), runningGames.end(),
                                      [](pid_t game) { return waitpid(game, nullptr, WNOHANG) != 0; }),
                       runningGames.end());
    return static_cast<int>(runningGames.size());
}
