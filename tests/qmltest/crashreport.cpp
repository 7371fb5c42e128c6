// A QML test program that dies of a fault (a bad access, an abort, an illegal instruction) prints the
// stack of the thread that faulted before it goes: the frames as the loader names them, then each
// one's function, file and line as addr2line reads them from the debug information. A crash seen
// once on a loaded machine is then told apart from the next one by its log alone. The program still
// dies of the same signal, so the test runner reports it as it did.
//
// Linked into the runner of the QML suites; nothing calls it. QtTest's own programs have their
// handler from QtTest. Under a sanitizer the sanitizer's own report stands and nothing is installed.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VL4_CRASH_REPORT 0
#else
#define VL4_CRASH_REPORT 1
#endif

#if VL4_CRASH_REPORT

namespace {

constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;

// The handler runs on a stack of its own, so that an overflowed stack is reported too.
alignas(16) char alternateStack[256 * 1024];
// The addr2line command is put together here: the handler allocates nothing.
char command[32 * 1024];
volatile sig_atomic_t reporting = 0;

void say(const char *text)
{
    size_t left = strlen(text);
    while (left > 0) {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0 && errno != EINTR)
            return;
        if (written > 0) {
            text += written;
            left -= size_t(written);
        }
    }
}

// Appends text to the command, quoted for the shell where asked; false once it is full.
bool append(size_t &length, const char *text, bool quoted = false)
{
    for (const char *c = text; *c; ++c) {
        const bool quote = quoted && *c == '\'';
        const size_t needed = quote ? 4 : 1;
        if (length + needed >= sizeof command)
            return false;
        if (quote) {
            memcpy(command + length, "'\\''", 4);
        } else {
            command[length] = *c;
        }
        length += needed;
    }
    command[length] = '\0';
    return true;
}

// One addr2line call per frame: it names the function (with what was inlined into it) and its line,
// the offset taken in the frame's own file, the call's address rather than the one it returns to.
void buildSymbolizeCommand(void *const *frames, int count)
{
    size_t length = 0;
    command[0] = '\0';
    for (int i = 0; i < count; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) == 0 || !info.dli_fname || !info.dli_fname[0])
            continue;
        char line[96];
        const auto offset = reinterpret_cast<unsigned long>(frames[i]) - reinterpret_cast<unsigned long>(info.dli_fbase)
                            - (i > 0 ? 1 : 0);
        snprintf(line, sizeof line, "printf '#%d '; addr2line -C -f -i -p -e '", i);
        if (!append(length, line) || !append(length, info.dli_fname, true))
            return;
        snprintf(line, sizeof line, "' 0x%lx 2>/dev/null || echo ?; ", offset);
        if (!append(length, line))
            return;
    }
}

void symbolize()
{
    if (command[0] == '\0')
        return;
    const pid_t child = fork();
    if (child == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execl("/bin/sh", "sh", "-c", command, static_cast<char *>(nullptr));
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

void onFault(int signal)
{
    if (reporting) {
        // A second fault while reporting: the first one's report is as far as it goes.
        ::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    reporting = 1;
    char head[128];
    snprintf(head, sizeof head, "\n*** fatal signal %d (%s) in thread %ld; its stack:\n", signal, strsignal(signal),
             long(syscall(SYS_gettid)));
    say(head);
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    say("*** the same frames with their functions and lines:\n");
    buildSymbolizeCommand(frames, count);
    symbolize();
    say("*** end of the stack\n");
    ::signal(signal, SIG_DFL);
    raise(signal);
}

struct CrashReport
{
    CrashReport()
    {
        // backtrace() loads its unwinder on first use, which allocates: done here, not in the handler.
        void *warm[1];
        backtrace(warm, 1);

        stack_t stack{};
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof alternateStack;
        sigaltstack(&stack, nullptr);

        struct sigaction action{};
        action.sa_handler = onFault;
        action.sa_flags = SA_ONSTACK | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        for (const int fault : kFaults)
            sigaction(fault, &action, nullptr);
    }
};

const CrashReport crashReport;

} // namespace

#endif
