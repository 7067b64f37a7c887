#include "shell/output_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/status.h"

int checkOutputFile(const char* option, const char* path)
{
    if (!path[0]) {
        return 0;
    }
    int created = 1;
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        created = 0;
        fd = open(path, O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        reportError("cannot write %s (%s): %s", path, option, std::strerror(errno));
        return E_FAIL;
    }
    close(fd);
    if (created) {
        unlink(path);
    }
    return 0;
}
