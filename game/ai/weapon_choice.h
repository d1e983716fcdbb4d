// Which weapon a computer player wants and where it keeps it: the weapon each item gives, the order
// of the weapons, and the cells where standing or passing would swap the weapon in hand.
#pragma once

#include "ai/route.h"
#include "ai/threats.h"
#include "ai/weapon_plan.h"

#include <vector>

// The weapon an item gives; weaponNone (-1) for any other item.
int weaponOfItem(int item);

// Where a weapon stands among the planned ones, 0 for the best.
int weaponRank(int weapon);

// Whether an item giving `weapon` lies on a cell the routes reach.
bool itemInReach(const Routes& routes, int weapon);

// The harm a route reads, with the items of worse weapons than `weapon` (the one in hand) counted as
// a small harm: walking over one swaps the weapon for it.
std::vector<Harm> keepingWeapon(std::vector<Harm> harm, int weapon);

// Standing on another weapon's item swaps the weapon in hand for it: no shot is fired from there.
void dropSwappingCells(std::vector<Attack>& attacks, int weapon);
