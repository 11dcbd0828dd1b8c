// SPDX-License-Identifier: GPL-2.0-or-later
// A file system without locks, for one test: preloaded, flock() on a file
// whose name ends in ".prn" fails with the errno that NO_LOCKS_ERRNO gives
// (ENOSYS, EIO as some network and FUSE file systems answer); every other
// flock() is the C library's.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int flock(int fd, int operation) {
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    const char* refusal = getenv("NO_LOCKS_ERRNO");
    if (length > 4 && refusal != NULL && memcmp(target + length - 4, ".prn", 4) == 0) {
        errno = atoi(refusal);
        return -1;
    }
    int (*real)(int, int) = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    return real(fd, operation);
}
