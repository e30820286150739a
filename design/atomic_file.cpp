#include "atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <utility>
#include <ostream>
#include <streambuf>
#include <vector>

namespace {

std::string Folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(fd, data + done, size - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A stream buffer straight onto the file: the first failed write is kept, and
// the stream goes bad so that a writer stops early.
class FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

    // The errno of the first failed write, or 0.
    int Error() const { return error_; }

protected:
    int_type overflow(int_type c) override
    {
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        if (error_ != 0)
            return -1;
        if (!WriteAll(fd_, pbase(), static_cast<std::size_t>(pptr() - pbase()))) {
            error_ = errno;
            return -1;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return 0;
    }

private:
    int fd_;
    int error_ = 0;
    std::array<char, 1 << 16> buffer_;
};

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// The one name the handler may remove. A signal handler reaches nothing but
// statics, so this is the program's only global: set while the file exists.
std::atomic<const char*> temporaryName = nullptr;

void RemoveTemporaryAndDie(int signal)
{
    if (const char* name = temporaryName)
        unlink(name);
    // SA_RESETHAND has put the default action back; it takes effect on return.
    raise(signal);
}

// Installs the handler for the signals that end the process by default, and
// puts the earlier actions back when the file is renamed or removed.
class TemporaryFileGuard {
public:
    TemporaryFileGuard()
    {
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndDie;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (const int signal : kCleanedSignals)
            sigaddset(&action.sa_mask, signal);
        for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
            sigaction(kCleanedSignals[i], nullptr, &earlier_[i]);
            if (earlier_[i].sa_handler == SIG_DFL)
                sigaction(kCleanedSignals[i], &action, nullptr);
        }
    }

    ~TemporaryFileGuard()
    {
        const sigset_t blocked = Block();
        temporaryName = nullptr;
        for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i)
            sigaction(kCleanedSignals[i], &earlier_[i], nullptr);
        Unblock(blocked);
    }

    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

    // A new file of the name with its XXXXXX made unique, recorded before any
    // of the signals can come. It is created with the usual mode, which the
    // kernel narrows by the process's umask: mkstemp's private mode would need
    // the umask read, and reading it means setting it, which races every
    // thread that creates a file meanwhile.
    int Create(std::vector<char>& name)
    {
        const std::size_t suffix = name.size() - 1 - 6;
        std::random_device source;
        for (int attempt = 0; attempt < 100; ++attempt) {
            static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
            for (std::size_t i = 0; i < 6; ++i)
                name[suffix + i] = kLetters[source() % (sizeof kLetters - 1)];
            const sigset_t blocked = Block();
            const int fd = open(name.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            const int error = errno;
            if (fd >= 0)
                temporaryName = name.data();
            Unblock(blocked);
            if (fd >= 0 || error != EEXIST) {
                errno = error;
                return fd;
            }
        }
        errno = EEXIST;
        return -1;
    }

    // The file is renamed or removed: nothing is left for a signal to remove.
    void Forget()
    {
        const sigset_t blocked = Block();
        temporaryName = nullptr;
        Unblock(blocked);
    }

private:
    static sigset_t Block()
    {
        sigset_t set, earlier;
        sigemptyset(&set);
        for (const int signal : kCleanedSignals)
            sigaddset(&set, signal);
        sigprocmask(SIG_BLOCK, &set, &earlier);
        return earlier;
    }
    static void Unblock(const sigset_t& earlier) { sigprocmask(SIG_SETMASK, &earlier, nullptr); }

    std::array<struct sigaction, std::size(kCleanedSignals)> earlier_{};
};

// What a path names once the symbolic links of its last part are followed,
// whether or not that file exists yet: the file that is to be replaced, in
// the folder where its replacement must be made. Empty, with errno set, for a
// loop or a link that cannot be read.
std::optional<std::string> Followed(std::string path)
{
    // As many links as the kernel follows before it calls it a loop.
    for (int links = 0; links <= 40; ++links) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::vector<char> target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096) + 1);
        const ssize_t size = readlink(path.c_str(), target.data(), target.size());
        if (size < 0)
            return std::nullopt;
        const std::string name(target.data(), static_cast<std::size_t>(size));
        path = name.starts_with('/') ? name : Folder(path) + "/" + name;
    }
    errno = ELOOP;
    return std::nullopt;
}

// A descriptor closed on every way out of the writer.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    // Closes it now, for the error close reports.
    int Close() { return close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

// Writes what `write` gives into fd; the reason when it fails.
std::optional<int> WriteThrough(int fd, const std::function<void(std::ostream&)>& write)
{
    FileBuffer buffer(fd);
    std::ostream out(&buffer);
    write(out);
    out.flush();
    if (buffer.Error() != 0)
        return buffer.Error();
    if (!out.good())
        return EIO;
    return std::nullopt;
}

// A device or a FIFO is written as it stands (/dev/stdout is a fair target):
// replacing it would put a plain file where the system keeps its device.
std::optional<std::string> WriteInPlace(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    // A FIFO that nobody reads refuses at once, rather than wait for a reader forever.
    Descriptor fd(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0)
        return errno == ENXIO ? std::string("no process reads it") : std::string(std::strerror(errno));
    const int flags = fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return std::string(std::strerror(errno));
    if (const auto error = WriteThrough(fd.Get(), write))
        return std::string(std::strerror(*error));
    if (fd.Close() != 0)
        return std::string(std::strerror(errno));
    return std::nullopt;
}

// Removes the temporary file unless it has been renamed, whatever way the writer ends.
class TemporaryName {
public:
    explicit TemporaryName(std::vector<char>& name) : name_(name) {}
    ~TemporaryName()
    {
        if (!renamed_)
            unlink(name_.data());
    }
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;

    void Renamed() { renamed_ = true; }

private:
    std::vector<char>& name_;
    bool renamed_ = false;
};

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path, const std::string& content)
{
    return WriteFileAtomically(path, [&content](std::ostream& out) { out.write(content.data(), std::streamsize(content.size())); });
}

std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               const std::function<void(std::ostream&)>& write)
{
    const std::optional<std::string> target = Followed(path);
    if (!target)
        return std::string(std::strerror(errno));
    struct stat status {};
    if (stat(target->c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return WriteInPlace(*target, write);

    std::string pattern = Folder(*target) + "/.crossover-calc-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    TemporaryFileGuard guard;
    Descriptor fd(guard.Create(name));
    if (fd.Get() < 0)
        return std::string(std::strerror(errno));
    // Declared after the guard, so it is gone before the guard stops watching for signals.
    TemporaryName temporary(name);
    std::optional<int> error = WriteThrough(fd.Get(), write);
    // Renamed only once the data is on the disk and the file closed: a crash
    // before then leaves the earlier file as it was.
    if (!error && fsync(fd.Get()) != 0)
        error = errno;
    if (fd.Close() != 0 && !error)
        error = errno;
    if (!error && rename(name.data(), target->c_str()) != 0)
        error = errno;
    if (!error) {
        temporary.Renamed();
        guard.Forget();
    }
    if (error)
        return std::string(std::strerror(*error));
    return std::nullopt;
}
