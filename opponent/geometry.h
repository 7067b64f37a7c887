// Table geometry the planner reads without playing: which balls a player
// may hit, clear lines, and how easy a direct pot looks.
#pragma once

#include "opponent/opponent.h"

constexpr int maxTargets = ballCount;

bool onTable(const World& w, int k);
// The balls the player to shoot may hit first; their count.
int legalTargets(const Match& m, const World& w, int* out);
// No ball but a and b lies within a ball's width of the segment p-q.
bool lineClear(const World& w, Vec3 p, Vec3 q, int a, int b);
// The pockets the planner aims at, and their count.
int pocketCount(const TableDef& t);
// How easy a direct pot of ball k in pocket p from the cue ball looks, 0 to
// 1 (0: blocked or too thin); *ghost gets where the cue ball must meet it.
float potEase(const World& w, const TableDef& t, int k, int p, Vec3* ghost);
// The easiest direct pot for the player to shoot in m: 1 with ball in hand.
float bestEase(const World& w, const Match& m, const TableDef& t);
// The position left for the player to shoot: the easiest pot, and a share
// of the next easiest ball's, for a way on when the first is missed.
constexpr float secondShotShare = 0.3f;
float positionEase(const World& w, const Match& m, const TableDef& t);
float headingDegrees(Vec3 from, Vec3 to);
// Half the length and width between the cushions, taken from the corner
// pockets (else the table's rectangle).
void railHalves(const TableDef& t, float* halfX, float* halfZ);
// A ball at (x, z) lies clear of the cushions.
bool insideRails(const TableDef& t, float x, float z);
