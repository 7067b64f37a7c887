// --bench: frame times of a fixed break shot, beside the ceiling of the
// machine (a frame that only clears, draws one textured quad and presents).
#pragma once

int runBench();
