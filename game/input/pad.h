// Game pads through SDL 1.2's joystick calls: which are connected, opening one by name, and a pad
// player's command for the frame.
#pragma once

#include "input/command.h"

#include <SDL.h>

#include <string>
#include <vector>

// Asks SDL's 1.2 layer to show every pad it knows through SDL 2's game-controller layout, so that the
// buttons sit in the same place on every common pad. A value the user set stays. Call before SDL_Init.
void askPadLayout();

// The names of the pads connected now, in SDL's order; starts SDL's joystick part when it is not yet.
// Empty when it cannot start.
std::vector<std::string> connectedPads();

// Opens the first connected pad of that name that is not `taken` (-1 for none), for events and
// reading; its SDL index, or -1 when no such pad is connected.
int openPad(const std::string& name, int taken);

// Whether an event comes from a pad.
bool isPadEvent(const SDL_Event& event);

// Whether a pad event changes what a pad player holds (a direction, jump or a fire button). A stick
// resting near its middle sends a stream of small movements that change nothing; those do not count
// as the frame's event, so they never stop a held fire button from firing.
bool padEventCounts(const SDL_Event& event);

// The command of the player steering pad `index`, once the frame's events have been drained: left,
// right and jump as held now, fire when a fire button's press is the event record.
PlayerCommand padCommand(int index);

// Closes the opened pads and SDL's joystick part, and forgets what they held (used by tests).
void closePads();
