// A match left unfinished is kept in the player's state folder and offered
// at the next start; it is forgotten once the match is won or the player
// declines it.
#pragma once

#include <cstddef>
#include <cstdint>

// Lifetime: whole run. 1 while the saved match waits for an answer.
extern int32_t resumeOffered;

// $XDG_STATE_HOME/baize/match.json, else ~/.local/state/baize/match.json.
// 0, or -1 when there is no such place.
int savedMatchPath(char* out, size_t size);
// At start-up, when the remembered settings are in use and neither --load
// nor --input is given: a saved match is offered; a damaged one is moved
// aside with a warning naming the file and the field. (A recording made
// then does not hold the match taken up.)
void offerSavedMatch();
// Enter takes the match up again, Backspace forgets it; 1 when the key was
// taken.
int handleResumeKey(int key);
// The offer on the status line; a shot played withdraws it (the file stays).
void fillResumeOffer();
// At exit: an unfinished match is saved (as its running shot began), a won
// one forgotten.
void keepUnfinishedMatch();
