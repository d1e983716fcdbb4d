// Running a piece of a test as the ordinary user "nobody", whom file modes stop as they stop a player.
#pragma once

#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

constexpr uid_t ordinaryUser = 65534;

// Runs `work` in a child process that has given up root for user and group 65534; the child's exit
// code is work's result (0..255), or 254 when it could not give up root. The tests run as root, whose
// override would let every write through and hide the faults that modes cause.
inline int runAsOrdinaryUser(const std::function<int()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(ordinaryUser) != 0 || setuid(ordinaryUser) != 0)
            _exit(254);
        _exit(work() & 0xFF);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives a file or folder to the ordinary user with the mode given.
inline bool giveToOrdinaryUser(const std::string& path, mode_t mode) {
    return chown(path.c_str(), ordinaryUser, ordinaryUser) == 0 && chmod(path.c_str(), mode) == 0;
}

// The permission bits of a file (through links), 0 when there is none.
inline mode_t modeOf(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}
