// Levels drawn as text for tests of the players and the world, and a clean world between cases.
#pragma once

#include <string>
#include <vector>

class Entity;
struct Player;

// Fills the map from text rows, map row 0 first; short rows and missing rows are empty cells. Then
// starts the level. Symbols:
//   .  empty            #  wall            H  ladder         s  spawn point
//   ~  hazard cell      M  deadly cell
//   1..8  item source holding its item (club, bombs, grenades, gun, explosive body, jetpack,
//         parachute, health)
//   c b g u e j p +  the same items lying without a source, in that order
//   ^  jump-pad marker  v  crusher marker (both become entities at the level start)
void loadTextLevel(const std::vector<std::string>& rows);

// The bytes of a level file holding the level that `rows` draw, for the game to load by itself.
std::string textLevelFile(const std::vector<std::string>& rows);

// Text rows for loadTextLevel that begin at map row `firstRow`, with empty rows above them.
std::vector<std::string> rowsFrom(int firstRow, const std::vector<std::string>& rows);

// A floor whose top is at y 440 (map row 21) and a wall at column 20 (x 400 to 419) standing on it
// from row 11 up.
std::vector<std::string> floorAndWall();

// Every entity on the world list in the order of the passes, head first.
std::vector<Entity*> worldEntities();

// The entities of one kind on the world list, head first.
template <typename Kind> std::vector<Kind*> entitiesOf() {
    std::vector<Kind*> found;
    for (Entity* entity : worldEntities())
        if (auto* kind = dynamic_cast<Kind*>(entity))
            found.push_back(kind);
    return found;
}

// Empties the entity list, the player table and the map, zeroes the debris count, reseeds the
// random generator with 1 and gives the players pictures 2 and 3.
void clearWorld();

// A new player moved to (x, y) at rest.
Player& addPlayer(double x, double y);

// Runs updatePlayer `frames` times with the same keys.
void runPlayer(Player& player, int frames, bool left = false, bool right = false, bool jump = false,
               bool fire = false);

// The centre of map cell (column, row).
double cellX(int column);
double cellY(int row);
