// The keyboard commands.
#pragma once

#include <cstdint>

extern int32_t wireframe;

// One key event by virtual-key code. Keys pressed with Alt are not handled.
void handleKeyDown(int key);
void handleKeyUp(int key);
// The table files of tableIndex, then a new rack; the rack's status.
int reloadTable();
