#include "shell/worker_priority.h"

#ifndef BAIZE_NO_THREADS
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

void setThreadNice(int nice)
{
#ifndef BAIZE_NO_THREADS
    // Linux gives each thread its own niceness; the process's is untouched.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
#else
    (void)nice;
#endif
}

void lowerWorkerPriority()
{
    setThreadNice(workerNice);
}
