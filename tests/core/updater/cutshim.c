// Preloaded into the installer script and every tool it runs: counts the changes made inside the folder
// VL4_CUT_FOLDER (a rename, a removal, a link, a folder or a file created), in the file VL4_CUT_COUNTER
// shared by all of them, and right after the change numbered VL4_CUT_AT kills the whole process group, as
// a power cut would stop the install there. Without those variables it changes nothing.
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
#include <unistd.h>

// Stands in front of the C library's calls that rename, remove, link or create, and passes each
// one on to the real function. A wrapper first decides from the path whether the call touches the
// watched folder, then makes the real call, and only a call that succeeded there is counted. The
// count lives in a file under a lock, because the processes of a run share no memory. The
// environment is read again at each call, so the shim keeps no state of its own in a process.
static int inside_folder(int dirfd, const char *path)
{
    const char *folder = getenv("VL4_CUT_FOLDER");
    if (!folder || !path)
        return 0;
    // Room for the longest base, a slash, a path of the same limit and the closing zero.
    char full[2 * PATH_MAX + 2];
    if (path[0] == '/') {
        snprintf(full, sizeof full, "%s", path);
    } else {
        char base[PATH_MAX];
        // A relative path means nothing without its base: the working directory, or the folder
        // open at dirfd, whose path /proc gives. Both come back with links resolved, so
        // VL4_CUT_FOLDER has to be a resolved path too, or relative names would not match it.
        if (dirfd == AT_FDCWD) {
            if (!getcwd(base, sizeof base))
                return 0;
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t length = readlink(link, base, sizeof base - 1);
            if (length < 0)
                return 0;
            // readlink writes no closing zero; the byte for it was kept free by the size passed
            // above.
            base[length] = '\0';
        }
        snprintf(full, sizeof full, "%s/%s", base, path);
    }
    const size_t length = strlen(folder);
    // The character after the prefix must end a path component: with the folder /a/program,
    // /a/program/x and /a/program itself match, but /a/program-old does not.
    return strncmp(full, folder, length) == 0 && (full[length] == '/' || full[length] == '\0');
}

// Counts one change; the counter file is opened by the system call itself, past the wrappers below.
static void changed(void)
{
    const char *counter = getenv("VL4_CUT_COUNTER");
    const char *at = getenv("VL4_CUT_AT");
    // Both variables are needed even to count only; a VL4_CUT_AT of 0 then counts without a cut,
    // as the first change is number 1.
    if (!counter || !at)
        return;
    // The caller must find errno as the real call left it, whatever the counting does.
    const int saved = errno;
    // Without O_CREAT: the counter must exist before the run, else nothing is counted and no cut
    // comes.
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, counter, O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        // Held from the read to the write, so that two processes changing the folder at once
        // cannot take the same number.
        flock(fd, LOCK_EX);
        char text[32] = {0};
        const ssize_t length = pread(fd, text, sizeof text - 1, 0);
        // An empty counter gives 1 for the first change; a counter holding "7" gives 8.
        const long count = (length > 0 ? strtol(text, NULL, 10) : 0) + 1;
        const int written = snprintf(text, sizeof text, "%ld\n", count);
        // The new count is in the file before the kill, so it can still be read after the cut. The
        // test is for equality, so just one change sets off the kill.
        if (ftruncate(fd, 0) == 0 && pwrite(fd, text, (size_t)written, 0) == written && count == atol(at))
            kill(0, SIGKILL);
        close(fd);
    }
    errno = saved;
}

// RTLD_NEXT looks past this library to the next definition of the name; a plain lookup could find
// the wrapper again and recurse without end.
#define REAL(name, type) ((type)dlsym(RTLD_NEXT, name))

// Takes the result of a call already made, so a cut always falls after the change. Success is any
// result from 0 up, which covers both the calls that return 0 and the opens that return a
// descriptor; a failed call is not counted.
static int counted(int result, int inside)
{
    if (result >= 0 && inside)
        changed();
    return result;
}

int rename(const char *from, const char *to)
{
    // Worked out before the call, while the old name still exists. A move into the folder, out of
    // it or within it counts once.
    const int inside = inside_folder(AT_FDCWD, from) || inside_folder(AT_FDCWD, to);
    return counted(REAL("rename", int (*)(const char *, const char *))(from, to), inside);
}

int renameat(int fromfd, const char *from, int tofd, const char *to)
{
    // Each path is resolved against its own descriptor, as the two may lie in different folders.
    const int inside = inside_folder(fromfd, from) || inside_folder(tofd, to);
    return counted(REAL("renameat", int (*)(int, const char *, int, const char *))(fromfd, from, tofd, to), inside);
}

int renameat2(int fromfd, const char *from, int tofd, const char *to, unsigned int flags)
{
    const int inside = inside_folder(fromfd, from) || inside_folder(tofd, to);
    return counted(REAL("renameat2", int (*)(int, const char *, int, const char *, unsigned int))(fromfd, from, tofd,
                                                                                                   to, flags),
                   inside);
}

int unlink(const char *path)
{
    const int inside = inside_folder(AT_FDCWD, path);
    return counted(REAL("unlink", int (*)(const char *))(path), inside);
}

int unlinkat(int dirfd, const char *path, int flags)
{
    // After the removal, /proc could no longer give the plain path of a removed folder open at
    // dirfd, so the check comes first.
    const int inside = inside_folder(dirfd, path);
    return counted(REAL("unlinkat", int (*)(int, const char *, int))(dirfd, path, flags), inside);
}

int rmdir(const char *path)
{
    const int inside = inside_folder(AT_FDCWD, path);
    return counted(REAL("rmdir", int (*)(const char *))(path), inside);
}

int remove(const char *path)
{
    const int inside = inside_folder(AT_FDCWD, path);
    return counted(REAL("remove", int (*)(const char *))(path), inside);
}

int link(const char *from, const char *to)
{
    // Only the new name matters: a link made outside to a file inside leaves the folder as it was.
    const int inside = inside_folder(AT_FDCWD, to);
    return counted(REAL("link", int (*)(const char *, const char *))(from, to), inside);
}

int linkat(int fromfd, const char *from, int tofd, const char *to, int flags)
{
    const int inside = inside_folder(tofd, to);
    return counted(REAL("linkat", int (*)(int, const char *, int, const char *, int))(fromfd, from, tofd, to, flags),
                   inside);
}

int symlink(const char *target, const char *path)
{
    // The target is just text stored in the link, so it is not looked at.
    const int inside = inside_folder(AT_FDCWD, path);
    return counted(REAL("symlink", int (*)(const char *, const char *))(target, path), inside);
}

int symlinkat(const char *target, int dirfd, const char *path)
{
    const int inside = inside_folder(dirfd, path);
    return counted(REAL("symlinkat", int (*)(const char *, int, const char *))(target, dirfd, path), inside);
}

int mkdir(const char *path, mode_t mode)
{
    const int inside = inside_folder(AT_FDCWD, path);
    return counted(REAL("mkdir", int (*)(const char *, mode_t))(path, mode), inside);
}

int mkdirat(int dirfd, const char *path, mode_t mode)
{
    const int inside = inside_folder(dirfd, path);
    return counted(REAL("mkdirat", int (*)(int, const char *, mode_t))(dirfd, path, mode), inside);
}

// The opens that may create a file, under every name the C library gives them. The mode follows the
// flags only when the file may be created.
#define OPEN_MODE(flags)                                                                                              \
    mode_t mode = 0;                                                                                                  \
    if ((flags) & (O_CREAT | __O_TMPFILE)) {                                                                          \
        va_list rest;                                                                                                 \
        va_start(rest, flags);                                                                                        \
        mode = va_arg(rest, mode_t);                                                                                  \
        va_end(rest);                                                                                                 \
    }
// An open with O_CREAT counts even when the file was already there. One with only __O_TMPFILE
// reads a mode but is not counted, since it makes no name. The mode is passed on in every case, as
// 0 when the caller gave none.
#define OPEN_AT_CWD(name)                                                                                             \
    int name(const char *path, int flags, ...)                                                                        \
    {                                                                                                                 \
        OPEN_MODE(flags);                                                                                             \
        const int inside = (flags & O_CREAT) && inside_folder(AT_FDCWD, path);                                        \
        return counted(REAL(#name, int (*)(const char *, int, ...))(path, flags, mode), inside);                      \
    }
#define OPEN_AT(name)                                                                                                 \
    int name(int dirfd, const char *path, int flags, ...)                                                             \
    {                                                                                                                 \
        OPEN_MODE(flags);                                                                                             \
        const int inside = (flags & O_CREAT) && inside_folder(dirfd, path);                                           \
        return counted(REAL(#name, int (*)(int, const char *, int, ...))(dirfd, path, flags, mode), inside);          \
    }

// The macro turns the name into the string looked up, so each wrapper forwards to the function of
// its own name.
OPEN_AT_CWD(open)
OPEN_AT_CWD(open64)
OPEN_AT(openat)
OPEN_AT(openat64)

int creat(const char *path, mode_t mode)
{
    // Goes through the open wrapper above, which does the counting; counting here too would number
    // one creation twice.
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
