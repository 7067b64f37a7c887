// Threads that plan while the game draws.
#pragma once

// The niceness a planning thread takes: the drawing goes first on a
// machine with few cores.
constexpr int workerNice = 10;

// Called on the planning thread itself.
void lowerWorkerPriority();
// This thread's niceness (the thinking bench compares them).
void setThreadNice(int nice);
