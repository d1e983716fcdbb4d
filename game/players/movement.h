// One frame of a player: respawn countdown, firing, pickups, hazards, steering, physics, the stomp and death.
#pragma once

struct Player;

// Advances the player by one frame with the held keys left, right and jump, and fire when the fire
// key went down last in this frame.
void updatePlayer(Player& player, bool left, bool right, bool jump, bool fire);

// Kills every other player in play that this falling player lands on; true when it killed anybody.
bool checkStomp(Player& player);
