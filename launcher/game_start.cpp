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

extern char** environ;

namespace {

std::vector<pid_t> runningGames;

// One output file being prepared for the next game. The previous game's file is not touched until the
// new game runs: the new output goes to a temporary file that is renamed over it then. In a folder this
// user may not write there is no temporary file: the old file is emptied just before the start, once the
// program is known to be executable, so only a program the system then fails to load costs the old text.
struct LogFile {
    std::string name;
    std::string temporary; // empty when the file itself is open
    int fd = -1;           // -1: the stream goes to /dev/null
};

LogFile openLog(const std::string& name) {
    LogFile log{name, "", -1};
    struct stat old {};
    const bool exists = stat(name.c_str(), &old) == 0;
    // A rename would replace a file this user may not write. A folder of that name fails the rename or
    // the open below, so its stream goes nowhere too.
    if (exists && access(name.c_str(), W_OK) != 0)
        return log;
    log.temporary = name + ".XXXXXX";
    log.fd = mkostemp(log.temporary.data(), O_CLOEXEC);
    if (log.fd >= 0 && fchmod(log.fd, exists ? old.st_mode & 07777 : 0644) == 0)
        return log;
    if (log.fd >= 0) {
        close(log.fd);
        unlink(log.temporary.c_str());
    }
    log.temporary.clear();
    log.fd = exists ? open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC) : -1;
    return log;
}

// Gives the file its place once the game runs, or drops it when the game did not start. Returns
// whether the running game's stream reaches the file.
bool closeLog(const LogFile& log, bool started) {
    if (log.fd < 0)
        return false;
    bool reached = started;
    if (!log.temporary.empty() && (!started || std::rename(log.temporary.c_str(), log.name.c_str()) != 0)) {
        unlink(log.temporary.c_str());
        reached = false;
    }
    close(log.fd);
    return reached;
}

void redirect(posix_spawn_file_actions_t& actions, const LogFile& log, int stream) {
    if (log.fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, log.fd, stream);
    else
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_WRONLY, 0);
}

} // namespace

GameStart startGame(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string path = "./" + program;
    GameStart start;
    // A missing or non-executable program is found before any output file is touched.
    if (access(path.c_str(), X_OK) != 0) {
        start.error = std::strerror(errno);
        return start;
    }
    const LogFile logs[] = {openLog("stdout.txt"), openLog("stderr.txt")};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    redirect(actions, logs[0], 1);
    redirect(actions, logs[1], 2);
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
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int result = posix_spawn(&start.pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        start.pid = -1;
        start.error = std::strerror(result);
    } else {
        runningGames.push_back(start.pid);
    }
    for (const LogFile& log : logs)
        if (!closeLog(log, result == 0) && result == 0)
            start.lostLogs.push_back(log.name);
    return start;
}

int reapFinishedGames() {
    runningGames.erase(std::remove_if(runningGames.begin(), runningGames.end(),
                                      [](pid_t game) { return waitpid(game, nullptr, WNOHANG) != 0; }),
                       runningGames.end());
    return static_cast<int>(runningGames.size());
}

bool gameRuns(pid_t pid) {
    reapFinishedGames();
    return std::find(runningGames.begin(), runningGames.end(), pid) != runningGames.end();
}

bool signalGame(pid_t pid, int signal) {
    // Until it is collected, an ended game keeps its number as a zombie, which takes the signal harmlessly.
    return gameRuns(pid) && kill(pid, signal) == 0;
}
