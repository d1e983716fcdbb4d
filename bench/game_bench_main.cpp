// The entry point of the benchmarks that draw: the game's window on SDL's memory-only driver, opened from
// inside the game folder with its pictures loaded, so every frame draws what the player would see.
#include "files/settings.h"
#include "platform/video.h"

#include "frame_scenes.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (chdir(GAME_DIR) != 0) {
        std::perror(GAME_DIR);
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    settings.windowed = 1;
    startVideo();
    loadShippedPictures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
