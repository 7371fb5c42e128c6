// Preloaded (LD_PRELOAD=<build>/tests/libvl4SwapShim.so) into a QML test drawn over OpenGL on an X server:
// wraps the buffer swap that shows each frame of a window (glXSwapBuffers, and eglSwapBuffers where Qt
// reaches the GPU through EGL).
//   VL4_SWAP_DELAY_MS=MIN-MAX  each swap takes a time drawn between MIN and MAX milliseconds longer, as on
//                              a loaded machine or a slow graphics card ("8" alone holds every swap 8 ms);
//   VL4_SWAP_ON_GUI_THREAD=1   a frame swapped on any thread but the process's first one ends the process
//                              with a message and SIGABRT. The window announces the frame (frameSwapped) on
//                              the thread that swapped it, and QtQuickTest's frame wait receives it there
//                              without a lock, in a receiver the GUI thread may be freeing at that moment.
// Without either it only passes the swap on.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

// The X and EGL types as the calls pass them: only handed on, never looked into.
typedef struct _XDisplay Display;
typedef unsigned long GLXDrawable;
typedef void *EGLDisplay;
typedef void *EGLSurface;
typedef unsigned int EGLBoolean;

static void hold_swap(void)
{
    const char *delay = getenv("VL4_SWAP_DELAY_MS");
    if (!delay || !*delay)
        return;
    char *rest = NULL;
    const long low = strtol(delay, &rest, 10);
    const long high = rest && *rest == '-' ? strtol(rest + 1, NULL, 10) : low;
    if (low < 0 || high < low)
        return;
    // Each thread draws from a sequence of its own, seeded apart in every process.
    static __thread unsigned int seed;
    if (!seed)
        seed = (unsigned int)time(NULL) ^ ((unsigned int)syscall(SYS_gettid) << 16) ^ 0x9e3779b9u;
    const long span = high - low + 1;
    const long microseconds = low * 1000 + (long)(rand_r(&seed) % (unsigned int)(span * 1000));
    const struct timespec wait = {microseconds / 1000000, (microseconds % 1000000) * 1000};
    nanosleep(&wait, NULL);
}

static void check_thread(void)
{
    const char *only = getenv("VL4_SWAP_ON_GUI_THREAD");
    if (!only || strcmp(only, "1") != 0)
        return;
    if (syscall(SYS_gettid) == getpid())
        return;
    static const char message[] =
        "swapshim: a frame was swapped off the GUI thread: the window announces it from there, where the test's "
        "frame wait cannot receive it safely\n";
    const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    (void)written;
    abort();
}

// The library that swaps is loaded with the platform plugin, after this one: it is looked up at the first
// swap, by whichever thread swaps.
static void *next_swap(void **slot, const char *name)
{
    void *next = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    if (!next) {
        next = dlsym(RTLD_NEXT, name);
        __atomic_store_n(slot, next, __ATOMIC_RELEASE);
    }
    return next;
}

void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    static void *next;
    void (*swap)(Display *, GLXDrawable) = (void (*)(Display *, GLXDrawable))next_swap(&next, "glXSwapBuffers");
    check_thread();
    hold_swap();
    swap(display, drawable);
}

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface)
{
    static void *next;
    EGLBoolean (*swap)(EGLDisplay, EGLSurface) = (EGLBoolean(*)(EGLDisplay, EGLSurface))next_swap(&next, "eglSwapBuffers");
    check_thread();
    hold_swap();
    return swap(display, surface);
}
