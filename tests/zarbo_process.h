// The real Zarbo program run as a process in a folder of the test's: its drivers, arguments and limits,
// its standard output and error kept in files there, and its end waited for within a bound.
#pragma once

#include "test_support.h"

#include <chrono>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

struct Outcome {
    int status; // the exit status, or -1 when the game was killed by a signal or had to be stopped
    std::string errors;
};

// How the game is started: its SDL drivers, DISPLAY (null: unset), a file-size limit, whether its
// standard error is a pipe that nobody reads, and its arguments.
struct Launch {
    const char* videoDriver = "dummy"; // null: SDL chooses
    const char* display = nullptr;
    const char* audioDriver = "dummy";
    rlim_t fileSizeLimit = RLIM_INFINITY;
    bool errorsToClosedPipe = false;
    std::vector<std::string> arguments;
};

// The real Zarbo running in a folder, its standard output going to stdout.log and its standard error to
// stderr.log there.
class ZarboProcess {
  public:
    ZarboProcess(const ScratchFolder& folder, const Launch& launch);
    ~ZarboProcess();
    ZarboProcess(const ZarboProcess&) = delete;
    ZarboProcess& operator=(const ZarboProcess&) = delete;

    std::string errors() const;
    std::string output() const;

    // Whether the game has written `text` to its standard error (or output) within `patience`; false
    // at once when it has ended without it.
    bool waitForErrors(const std::string& text, std::chrono::seconds patience = std::chrono::seconds(60));
    bool waitForOutput(const std::string& text, std::chrono::seconds patience = std::chrono::seconds(60));

    void signal(int number);

    // Waits for the game to end; one that has not ended within `patience` (one playing where nobody
    // sees it, say) is killed and fails.
    Outcome finish(std::chrono::seconds patience = std::chrono::seconds(60));

    bool hasEnded();

  private:
    bool waitFor(const std::string& text, bool inOutput, std::chrono::seconds patience);

    std::string outputFile_;
    std::string errorFile_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool finished_ = false;
};
