// Firing the weapon in hand, the blow, and taking items from the map.
#pragma once

struct Player;

// Fires when the cooldown has run out and there is ammunition; the fire key is held in this frame.
void fireWeapon(Player& player);

// Takes the item on the player's cell, `column` and `row`; true when the item is to be removed once the
// cell's hazards have acted (health is taken off the map at once).
bool pickUpItem(Player& player, int column, int row);

// Clears the cell of an item taken by pickUpItem.
void removePickedItem(const Player& player);
