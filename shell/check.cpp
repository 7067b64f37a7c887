#include "shell/check.h"

#include <cstdio>

#include "render/model_check.h"
#include "tabledata/check_data.h"

int checkAllData()
{
    int problems = checkTextData();
    problems += checkModelData();
    if (problems == 0) {
        std::printf("baize: data checked, no problems\n");
    } else {
        std::fprintf(stderr, "baize: %d problem%s found in the data\n", problems,
                     problems == 1 ? "" : "s");
    }
    return problems;
}
