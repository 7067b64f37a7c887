#include <cstdio>

#include "rules/rules.h"
#include "shell/match_play.h"

static void writePair(FILE* f, const char* name, const int32_t* v, const char* after)
{
    std::fprintf(f, "\"%s\": [%d, %d]%s", name, v[0], v[1], after);
}

void writeMatchStats(FILE* f, const Match& m)
{
    const MatchStats& s = m.stats;
    std::fputs(", \"stats\": {", f);
    writePair(f, "shots", s.shots, ", ");
    writePair(f, "pots", s.pots, ", ");
    writePair(f, "fouls", s.fouls, ", ");
    writePair(f, "breakAndRuns", s.breakAndRuns, ", ");
    writePair(f, "highestBreak", s.highestBreak, "}");
}
