// Signal dispositions of the game: write faults ignored, a hang-up handled as a request to close.
#include "platform/signals.h"

#include <csignal>
#include <unistd.h>

namespace {

// SDL turns SIGTERM into a request to close the game, which every waiting loop acts on.
void passOnAsTerminate(int) {
    kill(getpid(), SIGTERM);
}

} // namespace

void ignoreWriteSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void endOnHangUp() {
    struct sigaction action {};
    action.sa_handler = passOnAsTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}
