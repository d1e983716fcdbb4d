// Where the centre of a map cell lies on the screen: the point the computer judges a cell from.
#pragma once

#include "map/tilemap.h"

inline double centreX(int cell) {
    return cell % mapColumns * cellSize + cellSize / 2;
}

inline double centreY(int cell) {
    return cell / mapColumns * cellSize + statusHeight + cellSize / 2;
}
