// Preloaded into a Qt Widgets program: at the first frame handed to the window
// system it records the time since launch and the peak memory, then ends the
// process, so the program's own code stays untouched.
//
// Environment: STARTUP_PROBE_T0_NS, the launcher's CLOCK_MONOTONIC in ns taken
// just before it started the process; STARTUP_PROBE_OUT, the file that gets one
// line: "elapsed_ns ru_maxrss_kib vmhwm_kib width height title".
// STARTUP_PROBE_KEEP=1 records every flush and lets the program run on, to check
// that the first one is the only one before the window is up.
#include <QBackingStore>
#include <QByteArray>
#include <QPoint>
#include <QRegion>
#include <QWindow>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long long NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// ru_maxrss also carries the peak of the launcher's image before exec on Linux,
// so the memory of this image alone is read from the kernel's high-water mark.
long VmHwmKib()
{
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[8192];
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    if (length <= 0)
        return -1;
    text[length] = '\0';
    const char* line = std::strstr(text, "VmHWM:");
    return line ? std::strtol(line + 6, nullptr, 10) : -1;
}

void Record(long long elapsedNs, QWindow* window)
{
    const char* path = std::getenv("STARTUP_PROBE_OUT");
    if (!path)
        return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const QSize size = window ? window->size() * window->devicePixelRatio() : QSize();
    const QByteArray title = window ? window->title().simplified().toUtf8() : QByteArray();
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%lld %ld %ld %d %d %s\n", elapsedNs,
                                      usage.ru_maxrss, VmHwmKib(), size.width(), size.height(),
                                      title.isEmpty() ? "-" : title.constData());
    // One write on an appending descriptor, so a second record could never be torn or lost.
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (write(fd, line, static_cast<size_t>(length)) != length)
        std::perror("first_frame_probe");
    close(fd);
}

}  // namespace

// Widgets hands every finished frame of a top-level window to this exported
// function in another library, so the call goes through the dynamic linker and
// this definition, loaded first, wins.
void QBackingStore::flush(const QRegion& region, QWindow* window, const QPoint& offset)
{
    using Flush = void (*)(QBackingStore*, const QRegion&, QWindow*, const QPoint&);
    static const Flush real = reinterpret_cast<Flush>(
        dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"));
    if (!real)
        std::abort();
    // The frame counts once the window system has been given it.
    real(this, region, window, offset);

    const long long now = NowNs();
    const char* start = std::getenv("STARTUP_PROBE_T0_NS");
    const long long elapsed = start ? now - std::atoll(start) : -1;
    Record(elapsed, window);

    const char* keep = std::getenv("STARTUP_PROBE_KEEP");
    if (!keep || std::strcmp(keep, "1") != 0)
        _exit(0);  // Skips destructors and exit handlers: nothing after the frame is measured.
}
