#include "tabledata/tables.h"

TableDef table;
int32_t tableIndex = 0;

float cameraHeight = 0.0f;
float cameraDistance = 0.0f;
float cameraYaw = 0.0f;

float ballDiameter = 0.0f;
float ballRadius = 0.0f;
float cueRestOffset = 0.0f;
float cuePullLimit = 0.0f;
float cameraDistanceMin = 0.0f;
float cameraDistanceMax = 0.0f;
