#pragma once
// Under the thread sanitizer only (scripts/test-threads), in every test binary:
// the programs a test starts (its peers, the tools it runs) are started as a fork
// the sanitizer sees.
//
// Qt starts a program with clone() sharing the parent's memory, as vfork does: the
// child runs on the memory and the thread pointer of the thread that starts it,
// and the sanitizer's interceptors that the child passes through (signal, dup2,
// close on its way to exec) act on that thread's state, which the sanitizer then
// holds wrong for the rest of the run: the thread's locks are no longer seen, and
// every access it makes under them is reported against other threads (the "data
// races" and "Mutex ... is already destroyed" of a lock held all along). Turned into
// a fork, the child has a copy of its own and the parent's state stays whole. The
// child only sets up its descriptors and calls exec, as a fork's child may.
#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) {
    va_list more;
    va_start(more, arg);
    int* parentTid = va_arg(more, int*);
    void* tls = va_arg(more, void*);
    int* childTid = va_arg(more, int*);
    va_end(more);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto real = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    constexpr int kShared = CLONE_VM | CLONE_VFORK;
    if ((flags & kShared) != kShared || (flags & CLONE_THREAD))
        return real(fn, stack, flags, arg, parentTid, tls, childTid);
    const pid_t pid = fork();
    if (pid == 0) _exit(fn(arg));
    if (pid < 0) return -1;
    if ((flags & CLONE_PIDFD) && parentTid) {
        const long fd = syscall(SYS_pidfd_open, pid, 0);
        if (fd < 0) return -1;
        *parentTid = int(fd);
    }
    return pid;
}
#endif
