#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "opponent/opponent.h"
#include "shell/computer.h"

ComputerSetup computerSetup;

void resetComputerSetup()
{
    std::memset(&computerSetup, 0, sizeof computerSetup);
    computerSetup.benchLevel = maxAiLevel;
    computerSetup.noiseScale = 1.0f;
}

static int bad(const char* arg, const char* want, const char* value)
{
    std::fprintf(stderr, "baize: %s needs %s%s%s\nTry 'baize --help'.\n", arg, want,
                 value ? ": " : "", value ? value : "");
    return -1;
}

int parseComputerOption(const char* arg, const char* value)
{
    char* end = nullptr;
    if (!std::strcmp(arg, "--ai-bench")) {
        const long n = value ? std::strtol(value, &end, 10) : -1;
        if (!value || *end != '\0' || n < 1 || n > 100000) {
            return bad(arg, "a count of layouts from 1 to 100000", value);
        }
        computerSetup.benchLayouts = static_cast<int32_t>(n);
        return 1;
    }
    if (!std::strcmp(arg, "--ai-soak")) {
        const long n = value ? std::strtol(value, &end, 10) : -1;
        if (!value || *end != '\0' || n < 1 || n > 1000000) {
            return bad(arg, "a count of turns from 1 to 1000000", value);
        }
        computerSetup.soakTurns = static_cast<int32_t>(n);
        return 1;
    }
    if (!std::strcmp(arg, "--ai-level")) {
        const long n = value ? std::strtol(value, &end, 10) : -1;
        if (!value || *end != '\0' || n < minAiLevel || n > maxAiLevel) {
            return bad(arg, "a level from 1 to 5", value);
        }
        computerSetup.benchLevel = static_cast<int32_t>(n);
        return 1;
    }
    if (!std::strcmp(arg, "--ai-noise")) {
        const double x = value ? std::strtod(value, &end) : -1.0;
        if (!value || *end != '\0' || !(x >= 0.0 && x <= 10.0)) {
            return bad(arg, "a scale of the level's noise from 0 to 10", value);
        }
        computerSetup.noiseScale = static_cast<float>(x);
        return 1;
    }
    if (!std::strcmp(arg, "--seed")) {
        const unsigned long long n = value ? std::strtoull(value, &end, 10) : 0;
        if (!value || *value == '-' || *end != '\0') {
            return bad(arg, "a whole number", value);
        }
        computerSetup.seed = n;
        return 1;
    }
    return 0;
}
