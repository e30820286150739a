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

    // mkstemp with the name recorded before any of the signals can come.
    int Create(std::vector<char>& name)
    {
        const sigset_t blocked = Block();
        const int fd = mkstemp(name.data());
        const int error = errno;
        if (fd >= 0)
            temporaryName = name.data();
        Unblock(blocked);
        errno = error;
        return fd;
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

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path, const std::string& content)
{
    return WriteFileAtomically(path, [&content](std::ostream& out) { out.write(content.data(), std::streamsize(content.size())); });
}

std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               const std::function<void(std::ostream&)>& write)
{
    std::string pattern = Folder(path) + "/.crossover-calc-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    TemporaryFileGuard guard;
    const int fd = guard.Create(name);
    if (fd < 0)
        return std::strerror(errno);

    // mkstemp makes the file private; a file of ours gets the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    int error = errno;
    if (ok) {
        FileBuffer buffer(fd);
        std::ostream out(&buffer);
        write(out);
        out.flush();
        ok = buffer.Error() == 0 && out.good();
        error = buffer.Error() != 0 ? buffer.Error() : EIO;
    }
    if (ok && fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(name.data(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok)
        unlink(name.data());
    guard.Forget();
    if (!ok)
        return std::strerror(error);
    return std::nullopt;
}
