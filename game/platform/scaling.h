// How the 640 x 480 picture meets today's larger screens: scaled sharply, and in a window as large as fits.
#pragma once

// The largest whole factor by which a 640 x 480 window fits a desktop of this size with room left for
// panels, the title bar and borders; 1 when even that does not fit or the size is unknown. A factor the
// player chose (`chosen` above 0) is taken as long as it fits.
int windowScale(int desktopWidth, int desktopHeight, int chosen = 0);

// Asks SDL's 1.2 layer to scale by nearest neighbour, so pixel edges stay crisp in full screen and in a
// scaled window. The layer reads this when SDL starts, so it comes before SDL_Init. A method the user set
// in the environment wins.
void askSharpScaling();

// Asks SDL's 1.2 layer to open the window at `windowScale` of the desktop SDL reports and the player's
// chosen factor. It reads this when
// the video mode is set, so it comes between SDL_Init and SDL_SetVideoMode. A factor the user set in the
// environment wins.
void askWindowScale();
