// Pads read through SDL 1.2's joystick calls, laid out by SDL 2's game-controller layer when it can.
#include "input/pad.h"

#include "input/keyboard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr const char* layoutVariable = "SDL12COMPAT_USE_GAME_CONTROLLERS";
// A stick within this distance of its middle (of 32767) reads as resting: worn sticks rest off centre.
constexpr int deadZone = 8000;
constexpr int mostPads = 2;
constexpr int buttonsRead = 32;
constexpr int noButton = -1;

// Where a pad's controls are. Through the game-controller layer every pad reports buttons in SDL 2's
// order (0 bottom face, 1 right face, 2 left face, 11 to 14 the d-pad up, down, left, right) and no
// hat; a pad shown raw has its d-pad as hat 0 and its buttons in the maker's order.
struct Layout {
    int jump[2];
    int fire[2];
    int left;
    int right;
};
constexpr Layout controllerLayout{{0, 11}, {1, 2}, 13, 14};
constexpr Layout rawLayout{{0, noButton}, {1, 2}, noButton, noButton};

// What a pad reports that the game reads: the stick's sideways axis, hat 0 and the first buttons.
struct Reading {
    int16_t across = 0;
    uint8_t hat = SDL_HAT_CENTERED;
    uint32_t buttons = 0;
};

struct OpenPad {
    int index = -1;
    SDL_Joystick* joystick = nullptr;
    Layout layout = controllerLayout;
    // The pad as its events have told it so far, to judge whether the next event changes anything.
    Reading told;
};

OpenPad openPads[mostPads];
// SDL's 1.2 layer lists the pads once, when its joystick part starts. SDL_WasInit cannot tell: it
// answers for SDL 2's joystick part, which may have been started without the layer's list.
bool joysticksStarted = false;

bool pressed(const Reading& reading, int button) {
    return button >= 0 && button < buttonsRead && (reading.buttons >> button & 1u);
}

// Left, right, jump held, and fire held (which only decides whether an event counts).
PlayerCommand heldOn(const Reading& reading, const Layout& layout) {
    PlayerCommand held;
    held.left = reading.across < -deadZone || (reading.hat & SDL_HAT_LEFT) || pressed(reading, layout.left);
    held.right = reading.across > deadZone || (reading.hat & SDL_HAT_RIGHT) || pressed(reading, layout.right);
    held.jump =
        (reading.hat & SDL_HAT_UP) || pressed(reading, layout.jump[0]) || pressed(reading, layout.jump[1]);
    held.fire = pressed(reading, layout.fire[0]) || pressed(reading, layout.fire[1]);
    return held;
}

Reading readNow(SDL_Joystick* joystick) {
    Reading reading;
    if (SDL_JoystickNumAxes(joystick) > 0)
        reading.across = SDL_JoystickGetAxis(joystick, 0);
    if (SDL_JoystickNumHats(joystick) > 0)
        reading.hat = SDL_JoystickGetHat(joystick, 0);
    const int buttons = SDL_JoystickNumButtons(joystick);
    for (int button = 0; button < buttons && button < buttonsRead; ++button)
        if (SDL_JoystickGetButton(joystick, button))
            reading.buttons |= 1u << button;
    return reading;
}

OpenPad* openPadAt(int index) {
    for (OpenPad& pad : openPads)
        if (pad.joystick && pad.index == index)
            return &pad;
    return nullptr;
}

// Whether the layer shows pads in the game-controller layout: it does unless the user turned it off.
bool layerUsesControllerLayout() {
    const char* value = std::getenv(layoutVariable);
    return value && *value && std::strcmp(value, "0") != 0 && strcasecmp(value, "false") != 0;
}

} // namespace

void askPadLayout() {
    setenv(layoutVariable, "1", 0);
}

std::vector<std::string> connectedPads() {
    std::vector<std::string> names;
    if (!joysticksStarted && SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0)
        return names;
    joysticksStarted = true;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        const char* name = SDL_JoystickName(index);
        names.push_back(name ? name : "");
    }
    return names;
}

int openPad(const std::string& name, int taken) {
    const std::vector<std::string> names = connectedPads();
    for (int index = 0; index < static_cast<int>(names.size()); ++index) {
        if (index == taken || names[index] != name)
            continue;
        for (OpenPad& pad : openPads) {
            if (pad.joystick)
                continue;
            pad.joystick = SDL_JoystickOpen(index);
            if (!pad.joystick)
                return -1;
            SDL_JoystickEventState(SDL_ENABLE);
            pad.index = index;
            pad.layout = layerUsesControllerLayout() ? controllerLayout : rawLayout;
            pad.told = readNow(pad.joystick);
            return index;
        }
    }
    return -1;
}

bool isPadEvent(const SDL_Event& event) {
    return event.type == SDL_JOYAXISMOTION || event.type == SDL_JOYBALLMOTION ||
           event.type == SDL_JOYHATMOTION || event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP;
}

bool padEventCounts(const SDL_Event& event) {
    OpenPad* pad = openPadAt(event.jaxis.which);
    if (!pad)
        return false;
    const PlayerCommand before = heldOn(pad->told, pad->layout);
    Reading& told = pad->told;
    if (event.type == SDL_JOYAXISMOTION && event.jaxis.axis == 0)
        told.across = event.jaxis.value;
    if (event.type == SDL_JOYHATMOTION && event.jhat.hat == 0)
        told.hat = event.jhat.value;
    if ((event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) &&
        event.jbutton.button < buttonsRead) {
        const uint32_t bit = 1u << event.jbutton.button;
        told.buttons = event.type == SDL_JOYBUTTONDOWN ? told.buttons | bit : told.buttons & ~bit;
    }
    return !(heldOn(told, pad->layout) == before);
}

PlayerCommand padCommand(int index) {
    const OpenPad* pad = openPadAt(index);
    if (!pad)
        return {};
    PlayerCommand command = heldOn(readNow(pad->joystick), pad->layout);
    command.fire = lastEventIsPadButtonDown(index, pad->layout.fire[0]) ||
                   lastEventIsPadButtonDown(index, pad->layout.fire[1]);
    return command;
}

void closePads() {
    for (OpenPad& pad : openPads) {
        if (pad.joystick)
            SDL_JoystickClose(pad.joystick);
        pad = OpenPad{};
    }
    if (joysticksStarted)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    joysticksStarted = false;
}
