// The latest thing the game settled for instead of what the player asked
// (a full-screen size the display cannot show), kept for a status line.
#pragma once

extern char lastNotice[256];  // "" until something is noticed

// Keeps the text as lastNotice and warns once on stderr.
void postNotice(const char* text);
