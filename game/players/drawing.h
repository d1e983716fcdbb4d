// Drawing a fighter with its weapon and canopy, and its part of the status bar.
#pragma once

struct Player;

// The player's status bar part, then its figure unless it waits to respawn.
void drawPlayer(const Player& player);

// Score, health bar and name of the player; called by drawPlayer.
void drawStatusBar(const Player& player);
