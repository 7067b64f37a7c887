// --check-data for the models, textures and sounds: everything loads without
// a device, and each table model fits its table file.
#pragma once

// Returns the number of problems, each reported as "file: message" or
// "file:line: message" on stderr. The table files must be readable.
int checkModelData();
