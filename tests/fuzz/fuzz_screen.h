// The dummy-driver screen the fuzz targets draw on and convert pictures for.
#pragma once

// Starts SDL's video with the dummy driver and opens the 640 x 480 x 16 screen in the display slot,
// once per process; ends the process when it cannot.
void openFuzzScreen();
