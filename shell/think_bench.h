// --bench: the frame rate while a player aims, against while the computer
// thinks on its worker thread, at the worker's niceness and without it.
#pragma once

void printThinkingBench();
