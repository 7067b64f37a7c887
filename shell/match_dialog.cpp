#include "shell/match_dialog.h"

#include <cstdio>
#include <cstring>

#include "platform/dialog.h"
#include "shell/computer.h"
#include "shell/match_play.h"

void dialogPlayersFromSetup(DialogExtras* extras)
{
    extras->match = matchSetup.players >= 2;
    extras->race = matchSetup.raceTo;
    for (int p = 0; p < 2; p++) {
        extras->seats[p] = computerSetup.level[p];
        // A seat left to the default name shows it as the hint only.
        const bool given = extras->match && !computerSetup.level[p] &&
                           std::strcmp(matchSetup.names[p], p ? "Player 2" : "Player 1") != 0;
        std::snprintf(extras->names[p], sizeof extras->names[p], "%s",
                      given ? matchSetup.names[p] : "");
    }
}

void setupFromDialogPlayers(const DialogExtras* extras)
{
    if (!extras->match) {
        matchSetup.players = 0;
        computerSetup.level[0] = computerSetup.level[1] = 0;
        return;
    }
    matchSetup.players = 2;
    matchSetup.raceTo = extras->race >= 1 && extras->race <= 99 ? extras->race : 3;
    matchSetup.raceGiven = 1;
    for (int p = 0; p < 2; p++) {
        const int level = extras->seats[p] >= 1 && extras->seats[p] <= 5 ? extras->seats[p] : 0;
        computerSetup.level[p] = level;
        // Trimmed of the spaces around it; nothing left is the default name.
        const char* name = extras->names[p];
        size_t length = strnlen(name, sizeof extras->names[p]);
        while (length > 0 && *name == ' ') {
            name++;
            length--;
        }
        while (length > 0 && name[length - 1] == ' ') {
            length--;
        }
        if (level) {
            std::snprintf(matchSetup.names[p], maxPlayerName, "Computer (%d)", level);
        } else if (length) {
            std::snprintf(matchSetup.names[p], maxPlayerName, "%.*s", static_cast<int>(length), name);
        } else {
            std::snprintf(matchSetup.names[p], maxPlayerName, "Player %d", p + 1);
        }
    }
}
