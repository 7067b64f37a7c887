// Baize: a 3D billiards game.
#include "platform/platform.h"
#include "shell/app.h"
#include "shell/options.h"
#include "shell/startup.h"

int main(int argc, char** argv)
{
    processStartCounter = platformCounter();
    switch (parseOptions(argc, argv, &options)) {
    case parseExitOk:
        return 0;
    case parseExitError:
        return 2;
    default:
        return runGame();
    }
}
