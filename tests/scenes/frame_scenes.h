// Match scenes on the shipped game folder, set up the same way every time: the frame benchmarks time
// them and the drawn-frame test compares them with saved pictures.
#pragma once

// Loads the game font and the pictures of the asset list in the current folder (the game folder),
// without sounds, in the format of the open screen.
void loadShippedPictures();

// Starts a match on a level file of the current folder: the level, its machinery and both players
// (the soldier and the robot, named). The animation and frame counters start at zero and the random
// generator is seeded, so that every run plays the same.
void startSceneMatch(const char* levelPath);

// Adds the moving things of a busy moment to the started match: 300 body pieces, 30 bombs, 20 grenades
// and 20 bullets, spread over the open cells of the level so that they fall, roll and fly.
void fillBusyWorld();

// Makes every cell of the level a wall in front of an animated item.
void fillEveryCell();
