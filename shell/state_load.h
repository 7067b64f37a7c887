// --load FILE: the game starts from a state file as --state wrote it: the
// game and table, every ball, and the match when there is one.
#pragma once

// Lifetime: whole run. Empty when not given.
extern char loadStatePath[4096];

// 0, or E_FAIL after reporting the file and the field at fault; nothing is
// changed then.
int loadStateFile(const char* path);
