// The online waiting screen: what it says in each language at each stage, and Escape heard among the
// events.
#include "screens/online_wait.h"

#include "files/settings.h"
#include "platform/assets.h"
#include "render/blit.h"
#include "render/font.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Gives each test a screen, default settings and the fixture font in the global gameFont that the
// drawing code reads. TearDown leaves the settings alone, so a test may change the language and
// the next SetUp puts it back.
class OnlineWaitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        settings = Settings{};
        gameFont = fixtureFont(1);
    }
    // The fixture owns the font. Setting the global back to null keeps a later test from drawing
    // with a freed surface.
    void TearDown() override {
        SDL_FreeSurface(gameFont);
        gameFont = nullptr;
    }
};

// The screen's pixels, row after row.
std::vector<Uint16> screenPixels() {
    SDL_Surface* screen = images[displaySlot];
    std::vector<Uint16> pixels;
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x)
            pixels.push_back(static_cast<Uint16>(screenPixel(x, y)));
    return pixels;
}

TEST_F(OnlineWaitTest, SaysWhatItAwaitsInTheChosenLanguage) {
    // A hex escape swallows every hex digit after it. Here it ends by itself, since i is not one,
    // but an escape followed by the letter e needs its literal split in two, as in the first case
    // below.
    const char* czechCancel = "Escape: zru\x9Ait";
    const struct {
        OnlineWait stage;
        int language;
        const char* where;
        std::vector<std::pair<int, const char*>> lines; // each centred on x 320 at its y
    } cases[] = {
        {OnlineWait::hosting,
         0,
         "25100",
         {{200, "\xC8"
                "ek\xE1m na druh\xE9ho hr\xE1\xE8"
                "e"},
          {240, "UDP port 25100"},
          {440, czechCancel}}},
        {OnlineWait::hosting,
         1,
         "4000",
         {{200, "Waiting for the other player"}, {240, "UDP port 4000"}, {440, "Escape cancels"}}},
        {OnlineWait::joining,
         0,
         "10.0.0.2:25100",
         {{200, "P\xF8ipojuji se k"}, {240, "10.0.0.2:25100"}, {440, czechCancel}}},
        {OnlineWait::joining,
         1,
         "zarbo.example.org",
         {{200, "Connecting to"}, {240, "zarbo.example.org"}, {440, "Escape cancels"}}},
        {OnlineWait::starting, 0, "", {{220, "Spojeno, z\xE1pas za\xE8\xEDn\xE1"}}},
        {OnlineWait::starting, 1, "", {{220, "Connected, the match is starting"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " in language " + std::to_string(c.language));
        settings.language = c.language;
        // The previous case's expected text is still on the surface. Filling the screen first
        // makes this case depend on showOnlineWait alone, including the parts it has to clear.
        fillScreen(screenValue(5));
        showOnlineWait(c.stage, c.where);
        const std::vector<Uint16> shown = screenPixels();
        fillBlack(0, 0, screenWidth, screenHeight);
        for (const auto& [y, text] : c.lines)
            drawText(images[displaySlot], gameFont, 320, y, text, centreVertically | centreHorizontally);
        // Two blank screens would also compare equal, so the expected drawing must have left some
        // pixel that is not black.
        EXPECT_GT(pixelsOtherThan(screenValue(0, 0, 0)), 0);
        EXPECT_TRUE(shown == screenPixels());
    }
}

TEST_F(OnlineWaitTest, EscapeAmongTheEventsCancels) {
    const struct {
        std::vector<SDLKey> keys;
        bool cancels;
    } cases[] = {{{}, false}, {{SDLK_a, SDLK_RETURN}, false}, {{SDLK_a, SDLK_ESCAPE, SDLK_b}, true}};
    for (const auto& c : cases) {
        // The result is dropped on purpose: this call uses up events queued before the case, which
        // could otherwise be taken for its own.
        escapeWhileWaiting();
        for (SDLKey key : c.keys) {
            SDL_Event press{};
            press.type = SDL_KEYDOWN;
            press.key.keysym.sym = key;
            // SDL 1.2 returns 0 once the event is queued; without the press in the queue the check
            // below would mean nothing.
            ASSERT_EQ(SDL_PushEvent(&press), 0);
        }
        EXPECT_EQ(escapeWhileWaiting(), c.cancels) << c.keys.size();
    }
}

} // namespace
