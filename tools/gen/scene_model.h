// The room around the table.
#pragma once

#include "tools/gen/gen.h"

// Inside of the room, metres from the table's centre; the floor is y = 0.
constexpr float sceneRoomHalfX = 5.0f;
constexpr float sceneRoomHalfZ = 4.2f;
constexpr float sceneRoomHeight = 3.6f;
// About a metre over the cloth, where a real table's lamp hangs.
constexpr float sceneLampBottom = 1.85f;

// Builds the room's mesh; its textures are named scene_*.jpg.
bool sceneBuild(GenMesh* mesh);
