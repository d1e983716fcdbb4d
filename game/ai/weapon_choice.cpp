// The weapon choices read the item layer only.
#include "ai/weapon_choice.h"

#include "map/tilemap.h"
#include "players/player.h"

// Turns the item layer into weapons and ranks them by their place in plannedWeapons, so that
// routes and attack cells take account of pickups.
int weaponOfItem(int item) {
    switch (item) {
    case itemBlow:
        return weaponBlow;
    case itemBombs:
        return weaponBomb;
    case itemGrenades:
        return weaponGrenade;
    case itemGun:
        return weaponGun;
    default:
        return weaponNone;
    }
}

int weaponRank(int weapon) {
    int rank = 0;
    // The last entry is never compared: weapon 0 gives 2, while 3 and any unlisted weapon,
    // weaponNone included, give 3.
    while (rank < 3 && plannedWeapons[rank] != weapon)
        ++rank;
    return rank;
}

bool itemInReach(const Routes& routes, int weapon) {
    for (int cell = 0; cell < mapCells; ++cell)
        if (routes.cost[cell] >= 0 && weaponOfItem(tileMap.item[cell]) == weapon)
            return true;
    return false;
}

std::vector<Harm> keepingWeapon(std::vector<Harm> harm, int weapon) {
    if (weapon == weaponNone)
        return harm;
    for (int cell = 0; cell < mapCells; ++cell) {
        const int other = weaponOfItem(tileMap.item[cell]);
        // Only harmless cells are raised, so a deadly cell is never softened to a hazard.
        if (other != weaponNone && weaponRank(other) > weaponRank(weapon) && harm[cell] == Harm::none)
            harm[cell] = Harm::hazard;
    }
    return harm;
}

void dropSwappingCells(std::vector<Attack>& attacks, int weapon) {
    for (int cell = 0; cell < mapCells; ++cell) {
        const int other = weaponOfItem(tileMap.item[cell]);
        // Unlike keepingWeapon, better weapons count too, since any swap changes the shot planned.
        if (other != weaponNone && other != weapon)
            attacks[cell] = Attack::none;
    }
}
