// Preloaded into the installer script, a start of the program and every tool they run: watches the changes
// made inside the folder VL4_CUT_FOLDER (a rename, a removal, a link, a folder or a file created) and the
// writes to files there, counted in the file VL4_CUT_COUNTER shared by all of them, and injects one fault:
//   VL4_CUT_AT=N      right after the change numbered N the whole process group is killed, as a power cut
//                     would stop the work there;
//   VL4_HOLD_AT=N     right after change N the process makes "<counter>.held", holding its process group,
//                     and waits until it is removed, so that a test can run something else at that point;
//   VL4_KILL_SHELL_AT=N  right after change N only the leader of the process group is killed: the shell of
//                     a script run in a group of its own, ended as the system short of memory or a kill ends
//                     it, while the tool that made the change goes on (with VL4_STOP_TOOL=1 it stops itself
//                     there and goes on no more); VL4_KILL_SHELL_FROM=N kills it so after change N and after
//                     every change past it, so that each later run of the script is killed at its first change;
//                     each shell so killed is counted once, in the counter;
//   VL4_REFUSE_AT=N   the attempt numbered N at a change, or at the first write of a file, fails with an I/O
//                     error and changes nothing, as a failing card would refuse it;
//   VL4_FULL_AFTER=N  once change N is made the disk is full but for VL4_FULL_ROOM bytes: writes past them
//                     fail with "no space". As on a memory file system, names (folders, links, empty files)
//                     take no room.
// VL4_CUT_LOG names a file where each change is written as its number and path (a rename's new one), one a
// line. Without
// VL4_CUT_FOLDER and VL4_CUT_COUNTER it changes nothing.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

static int watching(void)
{
    return getenv("VL4_CUT_FOLDER") && getenv("VL4_CUT_COUNTER");
}

static long setting(const char *name)
{
    const char *value = getenv(name);
    return value ? atol(value) : 0;
}

static int path_inside(const char *full)
{
    const char *folder = getenv("VL4_CUT_FOLDER");
    const size_t length = strlen(folder);
    return strncmp(full, folder, length) == 0 && (full[length] == '/' || full[length] == '\0');
}

static int inside_folder(int dirfd, const char *path, char *full, size_t size)
{
    if (!watching() || !path)
        return 0;
    if (path[0] == '/') {
        snprintf(full, size, "%s", path);
    } else {
        char base[PATH_MAX];
        if (dirfd == AT_FDCWD) {
            if (!getcwd(base, sizeof base))
                return 0;
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t length = readlink(link, base, sizeof base - 1);
            if (length < 0)
                return 0;
            base[length] = '\0';
        }
        snprintf(full, size, "%s/%s", base, path);
    }
    return path_inside(full);
}

// A regular file inside the folder, open at that descriptor.
static int file_inside(int fd)
{
    if (!watching())
        return 0;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    char link[64];
    char full[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, full, sizeof full - 1);
    if (length < 0)
        return 0;
    full[length] = '\0';
    return path_inside(full);
}

// The counts shared by every process: changes made, attempts at a change, bytes written on a full disk, shells
// killed and the process group of the last of them.
struct counts {
    long changes;
    long attempts;
    long spent;
    long shells;
    long shell;
};

// Opens and locks the counter, past the wrappers below; -1 when there is none.
static int lock_counts(struct counts *counts)
{
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, getenv("VL4_CUT_COUNTER"), O_RDWR | O_CLOEXEC);
    memset(counts, 0, sizeof *counts);
    if (fd < 0)
        return -1;
    flock(fd, LOCK_EX);
    char text[128] = {0};
    if (syscall(SYS_pread64, fd, text, sizeof text - 1, 0) > 0)
        sscanf(text, "%ld %ld %ld %ld %ld", &counts->changes, &counts->attempts, &counts->spent, &counts->shells,
               &counts->shell);
    return fd;
}

// In one write over the whole record, padded to its length, with nothing cut first: a process killed on its way,
// as a killed shell's tools are, leaves the counts as they were or as they are, never none.
static void store_counts(int fd, const struct counts *counts)
{
    char text[128];
    const int length = snprintf(text, sizeof text, "%ld %ld %ld %ld %ld", counts->changes, counts->attempts,
                                counts->spent, counts->shells, counts->shell);
    memset(text + length, ' ', sizeof text - 1 - (size_t)length);
    text[sizeof text - 1] = '\n';
    syscall(SYS_pwrite64, fd, text, sizeof text, 0);
    close(fd);
}

static int disk_full(const struct counts *counts)
{
    const long after = setting("VL4_FULL_AFTER");
    return after > 0 && counts->changes >= after;
}

// Before an attempt at a change inside the folder: 0 to make it, else the error it fails with.
static int refusal(void)
{
    struct counts counts;
    const int fd = lock_counts(&counts);
    if (fd < 0)
        return 0;
    int error = 0;
    ++counts.attempts;
    if (counts.attempts == setting("VL4_REFUSE_AT"))
        error = EIO;
    store_counts(fd, &counts);
    return error;
}

static void log_change(long number, const char *full)
{
    const char *log = getenv("VL4_CUT_LOG");
    if (!log)
        return;
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char line[PATH_MAX + 32];
    const int length = snprintf(line, sizeof line, "%ld %s\n", number, full);
    syscall(SYS_write, fd, line, (size_t)length);
    close(fd);
}

static void hold(void)
{
    char marker[PATH_MAX];
    snprintf(marker, sizeof marker, "%s.held", getenv("VL4_CUT_COUNTER"));
    // The marker names the held process's group, so that a test can tell when the work it belongs to is over.
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, marker, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        char group[32];
        const int length = snprintf(group, sizeof group, "%d\n", (int)getpgrp());
        syscall(SYS_write, fd, group, (size_t)length);
        close(fd);
    }
    // Released by the test, or after a minute in any case.
    const struct timespec pause = {0, 2 * 1000 * 1000};
    for (int waited = 0; waited < 30000 && syscall(SYS_faccessat, AT_FDCWD, marker, F_OK) == 0; ++waited)
        nanosleep(&pause, NULL);
}

// The shell of the script the change was made for is killed, and the tool that made it goes on or stops.
static void kill_shell(void)
{
    const pid_t shell = getpgrp();
    kill(shell, SIGKILL);
    if (shell != getpid() && setting("VL4_STOP_TOOL"))
        raise(SIGSTOP);
}

// After a change inside the folder was made: counts it, and cuts, kills its shell or holds there when asked.
static void changed(const char *full)
{
    struct counts counts;
    const int fd = lock_counts(&counts);
    if (fd < 0)
        return;
    const long number = ++counts.changes;
    const long kill_from = setting("VL4_KILL_SHELL_FROM");
    const int shell_killed = number == setting("VL4_KILL_SHELL_AT") || (kill_from > 0 && number >= kill_from);
    // The changes its tools go on making after it are not another shell.
    if (shell_killed && counts.shell != (long)getpgrp()) {
        ++counts.shells;
        counts.shell = (long)getpgrp();
    }
    store_counts(fd, &counts);
    log_change(number, full);
    if (number == setting("VL4_CUT_AT"))
        kill(0, SIGKILL);
    if (shell_killed)
        kill_shell();
    if (number == setting("VL4_HOLD_AT"))
        hold();
}

#define REAL(name, type) ((type)dlsym(RTLD_NEXT, name))

// The frame of every wrapped change: refused before it is made, counted once it was.
#define CHANGE(inside, full, call)                                                                      \
    do {                                                                                                              \
        if (inside) {                                                                                                 \
            const int error = refusal();                                                                    \
            if (error) {                                                                                              \
                errno = error;                                                                                        \
                return -1;                                                                                            \
            }                                                                                                         \
        }                                                                                                             \
        const int result = (call);                                                                                    \
        if (result >= 0 && (inside)) {                                                                                \
            const int saved = errno;                                                                                  \
            changed(full);                                                                                            \
            errno = saved;                                                                                            \
        }                                                                                                             \
        return result;                                                                                                \
    } while (0)

int rename(const char *from, const char *to)
{
    char full[2 * PATH_MAX + 2];
    char other[2 * PATH_MAX + 2];
    const int inside = inside_folder(AT_FDCWD, from, other, sizeof other) | inside_folder(AT_FDCWD, to, full, sizeof full);
    CHANGE(inside, full, REAL("rename", int (*)(const char *, const char *))(from, to));
}

int renameat(int fromfd, const char *from, int tofd, const char *to)
{
    char full[2 * PATH_MAX + 2];
    char other[2 * PATH_MAX + 2];
    const int inside = inside_folder(fromfd, from, other, sizeof other) | inside_folder(tofd, to, full, sizeof full);
    CHANGE(inside, full, REAL("renameat", int (*)(int, const char *, int, const char *))(fromfd, from, tofd, to));
}

int renameat2(int fromfd, const char *from, int tofd, const char *to, unsigned int flags)
{
    char full[2 * PATH_MAX + 2];
    char other[2 * PATH_MAX + 2];
    const int inside = inside_folder(fromfd, from, other, sizeof other) | inside_folder(tofd, to, full, sizeof full);
    CHANGE(inside, full,
           REAL("renameat2", int (*)(int, const char *, int, const char *, unsigned int))(fromfd, from, tofd, to,
                                                                                          flags));
}

int unlink(const char *path)
{
    char full[2 * PATH_MAX + 2];
    const int inside = inside_folder(AT_FDCWD, path, full, sizeof full);
    CHANGE(inside, full, REAL("unlink", int (*)(const char *))(path));
}

int unlinkat(int dirfd, const char *path, int flags)
{
    char full[2 * PATH_MAX + 2];
    const int inside = inside_folder(dirfd, path, full, sizeof full);
    CHANGE(inside, full, REAL("unlinkat", int (*)(int, const char *, int))(dirfd, path, flags));
}

int rmdir(const char *path)
{
    char full[2 * PATH_MAX + 2];
    const int inside = inside_folder(AT_FDCWD, path, full, sizeof full);
    CHANGE(inside, full, REAL("rmdir", int (*)(const char *))(path));
}

int remove(const char *path)
{
    char full[2 * PATH_MAX + 2];
    const int inside = inside_folder(AT_FDCWD, path, full, sizeof full);
    CHANGE(inside, full, REAL("remove", int (*)(const char *))(path));
}

int link(const char *from, const char *to)
{
    char full[2 * PATH_MAX + 2];
    const int inside = inside_folder(AT_FDCWD, to, full, sizeof full);
    CHANGE(inside, full, REAL("link", int (*)(const char *, const char *))(from, to));
}

int linkat(int fromfd, const char *from, int tofd, const char *to, int flags)
{
    char full[2 * PATH_MAX + 2];
    const int inside = inside_folder(tofd, to, full, sizeof full);
    CHANGE(inside, full,
           REAL("linkat", int (*)(int, const char *, int, const char *, int))(fromfd, from, tofd, to, flags));
}

int symlink(const char *target, const char *path)
{
    char full[2 * PATH_MAX + 2];
    const int inside = inside_folder(AT_FDCWD, path, full, sizeof full);
    CHANGE(inside, full, REAL("symlink", int (*)(const char *, const char *))(target, path));
}

int symlinkat(const char *target, int dirfd, const char *path)
{
    char full[2 * PATH_MAX + 2];
    const int inside = inside_folder(dirfd, path, full, sizeof full);
    CHANGE(inside, full, REAL("symlinkat", int (*)(const char *, int, const char *))(target, dirfd, path));
}

int mkdir(const char *path, mode_t mode)
{
    char full[2 * PATH_MAX + 2];
    const int inside = inside_folder(AT_FDCWD, path, full, sizeof full);
    CHANGE(inside, full, REAL("mkdir", int (*)(const char *, mode_t))(path, mode));
}

int mkdirat(int dirfd, const char *path, mode_t mode)
{
    char full[2 * PATH_MAX + 2];
    const int inside = inside_folder(dirfd, path, full, sizeof full);
    CHANGE(inside, full, REAL("mkdirat", int (*)(int, const char *, mode_t))(dirfd, path, mode));
}

// The opens that may create a file, under every name the C library gives them. The mode is read once, for
// both kinds of open, and only when the file may be created; only such an open is a change.
#define OPEN_MODE(flags)                                                                                              \
    mode_t mode = 0;                                                                                                  \
    if ((flags) & (O_CREAT | __O_TMPFILE)) {                                                                          \
        va_list rest;                                                                                                 \
        va_start(rest, flags);                                                                                        \
        mode = va_arg(rest, mode_t);                                                                                  \
        va_end(rest);                                                                                                 \
    }
#define OPEN_AT_CWD(name)                                                                                             \
    int name(const char *path, int flags, ...)                                                                        \
    {                                                                                                                 \
        OPEN_MODE(flags);                                                                                             \
        char full[2 * PATH_MAX + 2];                                                                                  \
        const int inside = (flags & O_CREAT) && inside_folder(AT_FDCWD, path, full, sizeof full);                     \
        CHANGE(inside, full, REAL(#name, int (*)(const char *, int, ...))(path, flags, mode));                     \
    }
#define OPEN_AT(name)                                                                                                 \
    int name(int dirfd, const char *path, int flags, ...)                                                             \
    {                                                                                                                 \
        OPEN_MODE(flags);                                                                                             \
        char full[2 * PATH_MAX + 2];                                                                                  \
        const int inside = (flags & O_CREAT) && inside_folder(dirfd, path, full, sizeof full);                        \
        CHANGE(inside, full, REAL(#name, int (*)(int, const char *, int, ...))(dirfd, path, flags, mode));         \
    }

OPEN_AT_CWD(open)
OPEN_AT_CWD(open64)
OPEN_AT(openat)
OPEN_AT(openat64)

int creat(const char *path, mode_t mode)
{
    return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

int creat64(const char *path, mode_t mode)
{
    return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

// The checked forms that _FORTIFY_SOURCE builds call; they take no mode when no file is created.
int __open_2(const char *path, int flags)
{
    return open(path, flags);
}

int __open64_2(const char *path, int flags)
{
    return open(path, flags);
}

int __openat_2(int dirfd, const char *path, int flags)
{
    return openat(dirfd, path, flags);
}

int __openat64_2(int dirfd, const char *path, int flags)
{
    return openat(dirfd, path, flags);
}

// How much of a write to a file inside the folder may be written: all of it, a part on a disk that fills,
// or -1 with the error when none. The first write of a file counts as an attempt at a change.
static ssize_t writable(int fd, size_t size, off_t offset)
{
    if (!file_inside(fd))
        return (ssize_t)size;
    struct counts counts;
    const int counter = lock_counts(&counts);
    if (counter < 0)
        return (ssize_t)size;
    ssize_t allowed = (ssize_t)size;
    if (offset == 0 && ++counts.attempts == setting("VL4_REFUSE_AT")) {
        errno = EIO;
        allowed = -1;
    } else if (disk_full(&counts)) {
        const long room = setting("VL4_FULL_ROOM") - counts.spent;
        if (room <= 0) {
            errno = ENOSPC;
            allowed = -1;
        } else if ((long)size > room) {
            allowed = room;
        }
        if (allowed > 0)
            counts.spent += allowed;
    }
    store_counts(counter, &counts);
    return allowed;
}

ssize_t write(int fd, const void *buffer, size_t size)
{
    if (!watching())
        return REAL("write", ssize_t (*)(int, const void *, size_t))(fd, buffer, size);
    const ssize_t allowed = size ? writable(fd, size, lseek(fd, 0, SEEK_CUR)) : 0;
    if (allowed < 0)
        return -1;
    return REAL("write", ssize_t (*)(int, const void *, size_t))(fd, buffer, (size_t)allowed);
}

ssize_t pwrite(int fd, const void *buffer, size_t size, off_t offset)
{
    const ssize_t allowed = size ? writable(fd, size, offset) : 0;
    if (allowed < 0)
        return -1;
    return REAL("pwrite", ssize_t (*)(int, const void *, size_t, off_t))(fd, buffer, (size_t)allowed, offset);
}

ssize_t pwrite64(int fd, const void *buffer, size_t size, off_t offset)
{
    const ssize_t allowed = size ? writable(fd, size, offset) : 0;
    if (allowed < 0)
        return -1;
    return REAL("pwrite64", ssize_t (*)(int, const void *, size_t, off_t))(fd, buffer, (size_t)allowed, offset);
}

ssize_t writev(int fd, const struct iovec *parts, int count)
{
    if (!watching())
        return REAL("writev", ssize_t (*)(int, const struct iovec *, int))(fd, parts, count);
    size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += parts[i].iov_len;
    const ssize_t allowed = size ? writable(fd, size, lseek(fd, 0, SEEK_CUR)) : 0;
    if (allowed < 0)
        return -1;
    if ((size_t)allowed < size && count > 0) {
        // A part of a gathered write: as much of the first parts as the room holds.
        struct iovec first = parts[0];
        if (first.iov_len > (size_t)allowed)
            first.iov_len = (size_t)allowed;
        return REAL("writev", ssize_t (*)(int, const struct iovec *, int))(fd, &first, 1);
    }
    return REAL("writev", ssize_t (*)(int, const struct iovec *, int))(fd, parts, count);
}
