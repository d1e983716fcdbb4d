// level_moves: builds the move map of a level file with the game's own movement and prints what the
// level check finds, one "column,row: what" a line; exits 1 when it finds anything, 2 on bad use.
#include "ai/level_check.h"
#include "ai/move_map.h"
#include "map/level_start.h"
#include "map/tilemap.h"

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool stats = argc == 3 && std::strcmp(argv[1], "--stats") == 0;
    if (argc != 2 && !stats) {
        std::fprintf(stderr, "usage: level_moves [--stats] LEVEL.map\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    if (!loadMap(path)) {
        std::fprintf(stderr, "%s: cannot read this level file\n", path);
        return 2;
    }
    startLevel();
    const auto start = std::chrono::steady_clock::now();
    const MoveMap map = buildMoveMap();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    const std::vector<std::string> problems = levelReachProblems(map);
    for (const std::string& problem : problems)
        std::printf("%s\n", problem.c_str());
    if (stats) {
        int standing = 0;
        for (bool cell : map.standing)
            standing += cell;
        std::fprintf(stderr, "%s: %d standing cells, %zu moves, built in %.0f ms\n", path, standing,
                     map.moves.size(), took.count());
    }
    return problems.empty() ? 0 : 1;
}
