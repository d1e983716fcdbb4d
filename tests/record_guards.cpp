// Records the matches that guard the rules of play again, after a rule was changed on purpose.
#include "recorded_match.h"

#include <cstdio>

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? std::filesystem::path(argv[1]) : guardFolder();
    recordGuardMatches(folder);
    std::printf("recorded %zu matches into %s\n", std::size(guardMatches), folder.c_str());
    return 0;
}
