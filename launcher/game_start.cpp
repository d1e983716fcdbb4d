// Starting the game with posix_spawn, its output redirected into files, and reaping it afterwards.
#include "game_start.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::vector<pid_t> runningGames;

} // namespace

pid_t startGame(const std::string& program, std::string& error) {
    const std::string path = "./" + program;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
    pid_t game = -1;
    const int result = posix_spawn(&game, path.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        error = std::strerror(result);
        return -1;
    }
    runningGames.push_back(game);
    return game;
}

int reapFinishedGames() {
    runningGames.erase(std::remove_if(runningGames.begin(), runningGames.end(),
                                      [](pid_t game) { return waitpid(game, nullptr, WNOHANG) != 0; }),
                       runningGames.end());
    return static_cast<int>(runningGames.size());
}
