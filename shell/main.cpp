// Baize: a 3D billiards game.
#include "shell/options.h"
#include "shell/startup.h"

int main(int argc, char** argv)
{
    switch (parseOptions(argc, argv, &options)) {
    case parseExitOk:
        return 0;
    case parseExitError:
        return 2;
    default:
        return runGame();
    }
}
