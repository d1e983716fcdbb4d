// The online waiting screen: two lines of text and a hint, centred on black.
#include "screens/online_wait.h"

#include "files/settings.h"
#include "platform/assets.h"
#include "platform/video.h"
#include "render/blit.h"
#include "render/font.h"

#include <SDL.h>

namespace {

// The texts in Windows-1250 (Czech) and English: "Čekám na druhého hráče", "Připojuji se k",
// "Spojeno, zápas začíná", "Escape: zrušit".
struct WaitTexts {
    const char* hosting;
    // Ends in a space because the port number is appended directly.
    const char* port;
    const char* joining;
    const char* starting;
    const char* cancel;
};
// A hex escape takes in every hex digit that follows, so a literal is split where the next letter
// is one: unsplit, \xC8 and the e after it would read as \xC8e. The initialisers follow the order
// of the fields.
constexpr WaitTexts czech{"\xC8"
                          "ek\xE1m na druh\xE9ho hr\xE1\xE8"
                          "e",
                          "UDP port ", "P\xF8ipojuji se k", "Spojeno, z\xE1pas za\xE8\xEDn\xE1",
                          "Escape: zru\x9Ait"};
constexpr WaitTexts english{"Waiting for the other player", "UDP port ", "Connecting to",
                            "Connected, the match is starting", "Escape cancels"};

} // namespace

void showOnlineWait(OnlineWait stage, const std::string& where) {
    // Any language other than 0 gets the English texts.
    const WaitTexts& texts = settings.language == 0 ? czech : english;
    SDL_Surface* screen = images[displaySlot];
    fillBlack(0, 0, screenWidth, screenHeight);
    const int flags = centreVertically | centreHorizontally;
    switch (stage) {
    case OnlineWait::hosting:
        drawText(screen, gameFont, 320, 200, texts.hosting, flags);
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for the call that uses its characters.
        drawText(screen, gameFont, 320, 240, (texts.port + where).c_str(), flags);
        break;
    case OnlineWait::joining:
        drawText(screen, gameFont, 320, 200, texts.joining, flags);
        drawText(screen, gameFont, 320, 240, where.c_str(), flags);
        break;
    case OnlineWait::starting:
        // A single line, so it sits halfway between the 200 and 240 of the two-line stages.
        drawText(screen, gameFont, 320, 220, texts.starting, flags);
        break;
    }
    if (stage != OnlineWait::starting)
        drawText(screen, gameFont, 320, 440, texts.cancel, flags);
    SDL_Flip(screen);
}

bool escapeWhileWaiting() {
    bool escape = false;
    SDL_Event event;
    // Empties the queue instead of returning at the first Escape, so window requests queued behind
    // it are still handled in this call. Those are offered to takeWindowRequest first, and an
    // event it takes is not looked at as a key.
    while (SDL_PollEvent(&event))
        if (!takeWindowRequest(event) && event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
            escape = true;
    return escape;
}
