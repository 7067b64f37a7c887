#include "common/status.h"

#include <cstdarg>
#include <cstdio>

static int reportsQuiet = 0;
static int reportsMade = 0;

static void report(const char* prefix, const char* format, va_list args)
{
    reportsMade++;
    if (reportsQuiet) {
        return;
    }
    std::fputs(prefix, stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}

void reportError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report("baize: ", format, args);
    va_end(args);
}

void reportWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report("baize: warning: ", format, args);
    va_end(args);
}

void setReportsQuiet(int quiet)
{
    reportsQuiet = quiet;
}

int reportCount()
{
    return reportsMade;
}
