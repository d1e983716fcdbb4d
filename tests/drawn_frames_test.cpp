// Match frames drawn from the shipped game folder equal the saved pictures in tests/frames pixel for
// pixel: a quiet level, a busy moment with every kind of entity, and a level of walls in front of
// animated items. Any change to how a frame is drawn that shows on screen fails here. After a change
// to the shipped pictures or levels, save fresh pictures with
//   ZARBO_SAVE_FRAMES=tests/frames build/tests/zarbo_tests --gtest_filter='*DrawnFrames*'
// and look at them before committing.
#include "frame_scenes.h"

#include "input/keyboard.h"
#include "map/level_start.h"
#include "match/match.h"
#include "platform/assets.h"
#include "render/font.h"
#include "test_support.h"
#include "world_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

struct Scene {
    const char* name;
    const char* level;
    void (*fill)();
    int frames; // match frames played before the compared one is drawn
};

// Failure messages name the scene.
void PrintTo(const Scene& scene, std::ostream* out) {
    *out << scene.name;
}

const Scene scenes[] = {
    {"quiet_arena", "maps/arena.map", nullptr, 57},
    {"busy_factory", "maps/factory.map", fillBusyWorld, 93},
    {"every_cell_full", "maps/arena.map", fillEveryCell, 23},
};

class DrawnFrames : public ::testing::TestWithParam<Scene> {
  protected:
    static void SetUpTestSuite() {
        openTestScreen();
        CurrentDirectory here(GAME_DIR);
        loadShippedPictures();
    }
    static void TearDownTestSuite() {
        clearWorld();
        freeLoadedAssets();
        SDL_FreeSurface(gameFont);
        gameFont = nullptr;
    }
};

// Where the frame of a scene is kept in the source tree.
std::filesystem::path savedFrame(const char* name) {
    return std::filesystem::path(ZARBO_SOURCE_DIR) / "tests" / "frames" / (std::string(name) + ".bmp");
}

TEST_P(DrawnFrames, EqualTheSavedPicture) {
    const Scene& scene = GetParam();
    {
        CurrentDirectory here(GAME_DIR);
        resetKeyboard();
        startSceneMatch(scene.level);
    }
    if (scene.fill)
        scene.fill();
    for (int frame = 0; frame < scene.frames; ++frame) {
        drawMatchFrame();
        advanceMatch({false, false, false, frame % 40 == 0}, {false, false, false, frame % 40 == 20});
    }
    drawMatchFrame();
    SDL_Surface* screen = images[displaySlot];

    if (const char* folder = std::getenv("ZARBO_SAVE_FRAMES")) {
        const std::string path = std::string(folder) + "/" + scene.name + ".bmp";
        ASSERT_EQ(SDL_SaveBMP(screen, path.c_str()), 0) << SDL_GetError();
        GTEST_SKIP() << "saved " << path;
    }
    SDL_Surface* loaded = SDL_LoadBMP(savedFrame(scene.name).c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    // The saved picture holds 8 bits a channel made from the screen's 5 and 6; converting back to the
    // screen's format gives the screen's values exactly.
    SDL_Surface* saved = SDL_ConvertSurface(loaded, screen->format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    ASSERT_NE(saved, nullptr) << SDL_GetError();
    ASSERT_EQ(saved->w, screen->w);
    ASSERT_EQ(saved->h, screen->h);
    int differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x) {
            const auto* drawn = static_cast<const Uint16*>(screen->pixels) + y * screen->pitch / 2;
            const auto* expected = static_cast<const Uint16*>(saved->pixels) + y * saved->pitch / 2;
            if (drawn[x] != expected[x] && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    SDL_FreeSurface(saved);
    EXPECT_EQ(differing, 0) << "the first at (" << firstX << ", " << firstY << ")";
}

INSTANTIATE_TEST_SUITE_P(Scenes, DrawnFrames, ::testing::ValuesIn(scenes),
                         [](const ::testing::TestParamInfo<Scene>& scene) { return std::string(scene.param.name); });

} // namespace
