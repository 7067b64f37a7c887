// Procedural textures of the tables and the room. Every one tiles without a
// seam and comes out the same on every run (fixed seeds, no clock).
#pragma once

#include <cstdint>

#include "formats/image.h"

// Wood with the grain running along the image's width. style 0 light oak,
// 1 cherry, 2 dark mahogany, 3 floor oak.
void tabWoodTexture(int style, int width, int height, Image* out);
// Dark leather for pocket liners and the ball tray.
void tabLeatherTexture(int size, Image* out);
// Mother-of-pearl for the sights.
void tabPearlTexture(int size, Image* out);
// Floor boards: 16 boards across the height, staggered joints.
void tabFloorTexture(int size, Image* out);
// A strip of wall from ceiling (top row) to floor (bottom row): cornice,
// wallpaper, dado rail, panelling, skirting; two panels across the width.
void tabWallTexture(int width, int height, Image* out);
// Plaster ceiling tiles.
void tabCeilingTexture(int size, Image* out);

