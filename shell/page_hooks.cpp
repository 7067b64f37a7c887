#include "shell/page_hooks.h"

#include "shell/app.h"
#include "shell/startup.h"

void baizeSaveSettings()
{
    // Before the first frame the game's values are not the player's yet.
    if (deviceReadyCounter != 0) {
        saveRememberedSettings();
    }
}
