// Light baked into vertex colours: a lamp over the table whose pool of light
// the game's one fixed point light cannot give. The colours light in place
// of the material's diffuse colour, so the classic device states draw the
// pool at no cost per frame.
#pragma once

#include "tools/gen/gen.h"

struct GenLamp {
    Vec3 bulbs[3];     // under the shade, in world units
    int bulbCount;
    float height;      // of the bulbs above the cloth: a point that far below one gets 1
    float strength;    // the lit share a point under the middle gets, in diffuse units
    float shadeCos;    // light leaves the shade only within this cosine of straight down
    float floorY;      // points below it are in the pockets' dark
    float tint[3];
};

// The lamp over a table of half length halfX at cloth height clothY.
GenLamp genTableLamp(float halfX, float clothY);
// The lamp's share of light at p with normal n, before the material.
float genLampLight(const GenLamp& lamp, const Vec3& p, const Vec3& n);
// The lamp's glossy reflection at p with normal n, as varnish shows it to
// an eye overhead-ish: strongest straight under a bulb, 0 to 1.
float genLampSheen(const GenLamp& lamp, const Vec3& p, const Vec3& n, float power);
// Fills mesh->colors so that, with the device's ambient share and its point
// light above the table, each vertex of a material flagged in bake lights
// as if by the lamp; the other materials keep their diffuse colour.
// Vertices shared between materials are split first.
void genBakeLamp(GenMesh* mesh, const GenLamp& lamp, const std::vector<bool>& bake);
