// Starting the real Zarbo in a folder, reading what it wrote, and waiting for its end.
#include "zarbo_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs the game as a forked child whose output goes to files in the test's folder. The parent
// follows its progress by rereading those files and its end by polling waitpid. The methods share
// finished_ and status_: once the child is reaped, finished_ stops later calls from waiting on or
// signalling its pid.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

ZarboProcess::ZarboProcess(const ScratchFolder& folder, const Launch& launch)
    : outputFile_((folder / "stdout.log").string()), errorFile_((folder / "stderr.log").string()) {
    int closedPipe[2] = {-1, -1};
    if (launch.errorsToClosedPipe && pipe(closedPipe) != 0)
        ADD_FAILURE() << "no pipe";
    // The pointers borrow the strings in launch.arguments, and execv needs the closing null to
    // find the end of the list.
    std::vector<char*> argv{const_cast<char*>("Zarbo")};
    for (const std::string& argument : launch.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // _exit leaves without running the exit handlers copied from the test process. Status 99
        // marks a failed setup, 98 a failed execv.
        if (chdir(folder.path().c_str()) != 0 || !freopen(errorFile_.c_str(), "w", stderr) ||
            !freopen(outputFile_.c_str(), "w", stdout))
            _exit(99);
        // Comes after freopen, so the pipe takes the place of stderr.log, which stays empty.
        if (launch.errorsToClosedPipe && (close(closedPipe[0]) != 0 || dup2(closedPipe[1], 2) != 2))
            _exit(99);
        // The limit survives execv and so binds the game itself.
        const rlimit fileSize{launch.fileSizeLimit, launch.fileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            _exit(99);
        launch.videoDriver ? setenv("SDL_VIDEODRIVER", launch.videoDriver, 1) : unsetenv("SDL_VIDEODRIVER");
        launch.display ? setenv("DISPLAY", launch.display, 1) : unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", launch.audioDriver, 1);
        // A PulseAudio driver finds no server here, whatever the machine runs.
        setenv("PULSE_SERVER", "unix:/nonexistent/zarbo-test", 1);
        execv(ZARBO_EXE, argv.data());
        _exit(98);
    }
    // The parent must drop its read end too, or the pipe would still have a reader and the game's
    // writes would succeed.
    if (launch.errorsToClosedPipe) {
        close(closedPipe[0]);
        close(closedPipe[1]);
    }
}

ZarboProcess::~ZarboProcess() {
    // Kills a game still running and reaps it, so that no process outlives its test.
    if (!finished_)
        finish(std::chrono::seconds(0));
}

std::string ZarboProcess::errors() const {
    return fileText(errorFile_);
}

std::string ZarboProcess::output() const {
    return fileText(outputFile_);
}

bool ZarboProcess::waitFor(const std::string& text, bool inOutput, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    const auto written = [&] { return (inOutput ? output() : errors()).find(text) != std::string::npos; };
    while (!written()) {
        // Reads once more, since the text may have come between the last look and the end.
        if (std::chrono::steady_clock::now() > deadline || hasEnded())
            return written();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool ZarboProcess::waitForErrors(const std::string& text, std::chrono::seconds patience) {
    return waitFor(text, false, patience);
}

bool ZarboProcess::waitForOutput(const std::string& text, std::chrono::seconds patience) {
    return waitFor(text, true, patience);
}

void ZarboProcess::signal(int number) {
    if (!hasEnded())
        kill(pid_, number);
}

Outcome ZarboProcess::finish(std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!hasEnded()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            // If the game ended just before the kill, this still yields its own exit status.
            waitpid(pid_, &status_, 0);
            finished_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {WIFEXITED(status_) ? WEXITSTATUS(status_) : -1, errors()};
}

bool ZarboProcess::hasEnded() {
    // WNOHANG makes waitpid return 0 while the game runs.
    if (!finished_ && waitpid(pid_, &status_, WNOHANG) == pid_)
        finished_ = true;
    return finished_;
}
