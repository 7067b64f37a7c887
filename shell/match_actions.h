// What the player at the table can call or choose right now, as buttons
// that stand for the keys doing the same.
#pragma once

#include "platform/overlay.h"

// The actions open now, each with its label, key and value; none while the
// computer has the table, a shot runs or a replay plays. Returns the count.
int listTableActions(OverlayAction* out, int max);
// The list into overlay.actions, laid out as a column of buttons at the
// window's right edge.
void fillOverlayActions();
