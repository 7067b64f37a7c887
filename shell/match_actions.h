// What the player at the table can call or choose right now, as buttons
// that stand for the keys doing the same.
#pragma once

#include <cstdio>

#include "platform/overlay.h"

// The actions open now, each with its label, key and value; none while the
// computer has the table, a shot runs or a replay plays. Returns the count.
int listTableActions(OverlayAction* out, int max);
// The window's width over its height (4:3 when it is not known).
float windowAspect();
// The list into overlay.actions, laid out as a column of buttons at the
// window's right edge.
void fillOverlayActions();
// The buttons of the last frame as the "actions" member of the state file
// (with its leading comma): label, key, value, chosen and the button's rect
// in window fractions; nothing when there are none.
void writeActionsState(FILE* f);
