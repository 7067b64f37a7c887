// Entry point of the platform tests: off-screen video and silent audio, and
// no leak report, since Mesa and the audio drivers keep memory until exit.
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
