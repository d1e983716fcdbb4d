// Damage, death and the burst of a body into pieces.
#pragma once

#include <cstdint>

struct Player;

// Takes `amount` off the player's health and kills it when the result is below 0; true when it killed.
// The caller decides who is credited.
bool damagePlayer(Player& player, int amount);

// Damage from a weapon's entity: a kill scores for the player whose index is `owner`, unless the victim
// is that player.
void damageFromOwner(Player& victim, int amount, int32_t owner);

// Bursts the player into 21 pieces, empties its hands and sends it to wait on a fresh spawn point.
void killPlayer(Player& player);
