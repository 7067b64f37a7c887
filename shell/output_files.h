// Output files named on the command line are tried before anything starts,
// so a bad path fails at once instead of after a session.
#pragma once

// 0, or E_FAIL after reporting the path and the reason. An existing file is
// left as it is; a new one is created and removed again.
int checkOutputFile(const char* option, const char* path);
