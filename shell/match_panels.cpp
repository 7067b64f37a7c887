#include <cstdio>

#include "render/overlay.h"
#include "shell/app.h"
#include "shell/assists.h"
#include "shell/match_play.h"

float rackPanelSeconds = 0.0f;

static const char* const nineBallRules[] = {
    "Nine-ball: hit the lowest ball first, then pot a ball or send",
    "  any ball to a cushion. The 9 potted on a legal shot wins, on",
    "  the break or in a combination. A foul gives ball in hand",
    "  anywhere; three fouls in a row lose the rack. After the break:",
    "  O push out; the other player plays on or Y hands it back.",
};

static const char* const eightBallRules[] = {
    "Eight-ball: the table is open after the break; the first pot",
    "  settles solids and stripes. Hit your group first, then pot or",
    "  reach a cushion. Clear your group, then pot the 8 in the",
    "  called pocket (K or 1-6 calls another). The 8 early, elsewhere",
    "  or on a foul loses. Bad break: Enter play, I re-break, J breaker again.",
};

static const char* const snookerRules[] = {
    "Snooker: a red, then a colour (N or 2-7 names it) while reds remain;",
    "  then the colours yellow to black. Fouls give 4 to 7 points.",
    "  After a foul: play, or Y puts the offender in again; X puts",
    "  the balls back after a miss; F takes a free ball when",
    "  snookered. A tie on the last black re-spots it.",
};

static void addHelpLine(const char* text)
{
    if (overlay.helpLineCount < overlayHelpLines) {
        std::snprintf(overlay.help[overlay.helpLineCount++], overlayTextLength, "%.*s",
                      overlayTextLength - 1, text);
    }
}

static void addRulesHelp()
{
    const char* const* lines = nineBallRules;
    if (match.rules == rulesEightBall) {
        lines = eightBallRules;
    } else if (match.rules == rulesSnooker) {
        lines = snookerRules;
    }
    addHelpLine("");
    for (int i = 0; i < 5; i++) {
        addHelpLine(lines[i]);
    }
    addHelpLine("D: pick up the cue ball in hand, move it; click or Enter puts it down");
    addHelpLine("Right button: a pointer to click these calls and choices as buttons");
}

static void addStatsRow(const char* name, const int32_t* values)
{
    char line[128];
    // Spaces line up only in the plain panels' fixed-width font.
    std::snprintf(line, sizeof line, overlay.styled ? "%s\t%d - %d" : "%-16s %6d %6d", name,
                  values[0], values[1]);
    addHelpLine(line);
}

static void addStatsPanel()
{
    const Match& m = match;
    char line[128];
    if (m.winner >= 0) {
        std::snprintf(line, sizeof line, "%.23s wins the match %d-%d", m.players[m.winner],
                      m.racksWon[m.winner], m.racksWon[1 - m.winner]);
    } else {
        std::snprintf(line, sizeof line, "%.23s %d - %d %.23s", m.players[0], m.racksWon[0],
                      m.racksWon[1], m.players[1]);
    }
    addHelpLine(line);
    std::snprintf(line, sizeof line, overlay.styled ? "%s\t%.23s - %.23s" : "%-16s %6.6s %6.6s",
                  "", m.players[0], m.players[1]);
    addHelpLine(line);
    addStatsRow("Shots", m.stats.shots);
    addStatsRow("Pots", m.stats.pots);
    addStatsRow("Fouls", m.stats.fouls);
    if (m.rules == rulesSnooker) {
        addStatsRow("Highest break", m.stats.highestBreak);
    } else {
        addStatsRow("Break-and-runs", m.stats.breakAndRuns);
    }
}

void fillMatchPanels()
{
    // The styled short help leaves the rules to its second page.
    if (helpShown && !(overlay.styled && helpShown == 1)) {
        addRulesHelp();
    } else if (match.winner >= 0 || rackPanelSeconds > 0.0f) {
        addHelpLine("");
        addStatsPanel();
    }
    if (rackPanelSeconds > 0.0f) {
        rackPanelSeconds -= frameSeconds;
    }
}
