// Records the matches that guard the rules of play again, after a rule was changed on purpose; with
// --trails, only their digest trails, from the recordings as they are, after a change to the digest.
#include "recorded_match.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool trailsOnly = argc > 1 && std::strcmp(argv[1], "--trails") == 0;
    const int folderArgument = trailsOnly ? 2 : 1;
    if (argc > folderArgument + 1) {
        std::fprintf(stderr, "usage: record_guards [--trails] [FOLDER]\n");
        return 2;
    }
    const std::filesystem::path folder =
        argc > folderArgument ? std::filesystem::path(argv[folderArgument]) : guardFolder();
    if (trailsOnly) {
        if (!retraceGuardMatches(folder))
            return 1;
        std::printf("traced %zu recordings again in %s\n", std::size(guardMatches), folder.c_str());
        return 0;
    }
    recordGuardMatches(folder);
    std::printf("recorded %zu matches into %s\n", std::size(guardMatches), folder.c_str());
    return 0;
}
