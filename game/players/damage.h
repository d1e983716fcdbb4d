// Damage, death and the burst of a body into pieces.
#pragma once

struct Player;

// Takes `amount` off the player's health and kills it when the result is below 0; true when it killed.
// The caller decides who is credited.
bool damagePlayer(Player& player, int amount);

// Bursts the player into 21 pieces, empties its hands and sends it to wait on a fresh spawn point.
void killPlayer(Player& player);
