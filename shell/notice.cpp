#include "shell/notice.h"

#include <cstdio>

#include "common/status.h"

char lastNotice[256] = "";

void postNotice(const char* text)
{
    std::snprintf(lastNotice, sizeof lastNotice, "%s", text);
    reportWarning("%s", lastNotice);
}
