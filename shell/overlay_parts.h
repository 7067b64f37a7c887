// What the styled overlay shows beyond the text panels: the tray of balls
// still on the table, the short help and the match scoreboard.
#pragma once

#include "platform/overlay.h"
#include "rules/rules.h"

// The object balls in play, in the order a player counts them; empty when
// not shown.
void fillBallTray(OverlayTray* tray, int shown);
// The short help: a key and its action a line, "key\taction".
int compactHelpLines(const char* const** lines);
// The second page: every key, in the same form.
int everyKeyLines(const char* const** lines);
// The scoreboard of a match, a row per player.
void fillScoreboard(OverlayScore* out, const Match& m);
