// --bench: what the overlays cost a frame in the aiming view, in each look.
#pragma once

void printOverlayBench();
