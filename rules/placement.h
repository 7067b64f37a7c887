// Where the rules put balls: the rack of a match on each table's own marks,
// balls back on their spots, and the cue ball from the hand.
#pragma once

#include "rules/rules.h"
#include "tabledata/tables.h"

// Racks the world's game for a match on table t: the pool racks on the foot
// spot with the cue ball on the head string, snooker's colours on their
// spots with the reds behind the pink and the cue ball in the D. Sets the
// world's rulesPlaceBalls. 0, or E_FAIL when the rack was not read.
int rackForMatch(World* w, const TableDef* t);

// Puts the verdict's balls back: pool on the foot spot, else as near behind
// it on the long string as is free (else in front of it); snooker colours
// on their own spot, else the highest free spot, else as near their own as
// is free toward the top cushion (else toward the baulk cushion), the
// highest value first.
void respotBalls(World* w, const Verdict* v, int rules, const TableDef* t);

// The cue ball from the hand at (x, z): 0 when it lies in the allowed area,
// on the cloth, out of the pockets and clear of every ball; else -1 and
// *why says what is wrong. Only a good spot moves the cue ball (at rest,
// in play).
int placeCueBall(World* w, int ballInHand, const TableDef* t, float x, float z, const char** why);
