// The dialog's players: the same match setup as --players and --race.
#pragma once

struct DialogExtras;

// The dialog starts from the setup the command line gave.
void dialogPlayersFromSetup(DialogExtras* extras);
// Play: a match of two players, or practice.
void setupFromDialogPlayers(const DialogExtras* extras);
