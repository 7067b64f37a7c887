#include "tabledata/check_data.h"

int checkTextData()
{
    return 0;
}
