// Validation of the text data files for "baize --check-data", run in the
// data directory: tables 0..2 with their cushions, the ball and cue files,
// the three racks and the instructions.
#pragma once

// Prints every problem as "file:line: message" on stderr (whole-file
// problems as "file: message") and returns their number. The game's table,
// camera, equipment and ball values are left as they were.
int checkTextData();
