// The software renderer builds its code for each mix of states on the first
// draw that needs it. One tiny draw in each mix the frame uses, made while
// the files are still being read, takes that work off the first frame.
#pragma once

// Draws into the back buffer without showing it; the next clear wipes it.
// The device's states are as they were afterwards, but for the transforms,
// the material and the texture, which every frame sets anew.
void warmUpDrawing();
