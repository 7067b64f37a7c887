// Optional "name value" lines at the end of a data file: values that later
// versions added to the original formats. Old files without them keep the
// defaults the reader set first.
#pragma once

#include "tabledata/text_scanner.h"

struct NamedValue {
    const char* name;
    float* value;
    float least;  // the range a value must lie in
    float most;
};

// Reads the rest of the file from the scanner's position: "name value" lines
// (a '#' comment may follow). A line that does not start with a known name
// is ignored, as the original formats ignore what follows their values; a
// known name without one number after it, or with a value outside its
// range, is reported with the file and line and changes nothing.
// A line whose first word no value names first goes to `other`, when given,
// with the scanner at the line's content: it returns lineNotMine, lineRead
// (the scanner past what it took) or lineBroken (it reported the problem;
// the rest of that line is skipped).
enum OtherLineResult : int { lineNotMine, lineRead, lineBroken };
typedef OtherLineResult (*OtherLineReader)(TextScanner* s, void* context);
void readNamedValues(TextScanner* s, const NamedValue* values, int count,
                     OtherLineReader other = nullptr, void* context = nullptr);
