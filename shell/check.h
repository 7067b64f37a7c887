// --check-data: every data file and model, problems as "file:line: message".
#pragma once

// Returns the number of problems found (0 when the data is clean).
int checkAllData();
