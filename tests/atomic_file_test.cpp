// The atomic writer on every kind of path, and when its writer, the disk or
// the process's settings stand in its way.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "atomic_file.h"
#include "fresh_folder.h"

namespace {

std::atomic<bool> failFsync = false;
std::atomic<int> umaskCalls = 0;

}  // namespace

// The umask is the whole process's: a writer that sets it, even for a moment,
// gives the files another thread creates meanwhile the wrong mode. Counted here.
extern "C" mode_t umask(mode_t mask)
{
    ++umaskCalls;
    return static_cast<mode_t>(syscall(SYS_umask, mask));
}

// Stands in for the C library's, so that a test can make the disk refuse to
// keep what was written; the writer links against this one.
extern "C" int fsync(int fd)
{
    if (failFsync) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

class AtomicFile : public FreshFolder {
protected:
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
};

TEST_F(AtomicFile, AFailedWriteOrSyncLeavesTheEarlierFileAndNoTemporaryOne)
{
    Write("design.json", "earlier");
    const std::size_t descriptors = OpenDescriptors();

    // A writer that throws takes its exception out, and the file and its descriptor with it.
    EXPECT_THROW(WriteFileAtomically(Path("design.json"),
                                     [](std::ostream& out) {
                                         out << std::string(100000, 'x');
                                         throw std::runtime_error("no memory for the rest");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(Names(), std::vector<std::string>{"design.json"});
    EXPECT_EQ(Read(Path("design.json")), "earlier");
    EXPECT_EQ(OpenDescriptors(), descriptors);

    // Renamed only once the data is on the disk: a sync that fails keeps the earlier file.
    failFsync = true;
    const auto reason = WriteFileAtomically(Path("design.json"), "new");
    failFsync = false;
    EXPECT_EQ(reason, std::optional<std::string>("Input/output error"));
    EXPECT_EQ(Names(), std::vector<std::string>{"design.json"});
    EXPECT_EQ(Read(Path("design.json")), "earlier");
    EXPECT_EQ(OpenDescriptors(), descriptors);

    EXPECT_EQ(WriteFileAtomically(Path("design.json"), "new"), std::nullopt);
    EXPECT_EQ(Read(Path("design.json")), "new");
}

TEST_F(AtomicFile, ALinkIsFollowedAndTheFileItNamesReplacedInItsFolder)
{
    std::filesystem::create_directory(Path("elsewhere"));
    Write("elsewhere/response.csv", "earlier");
    std::filesystem::create_symlink("elsewhere/response.csv", Path("link.csv"));
    std::filesystem::create_symlink("link.csv", Path("link-to-link.csv"));
    std::filesystem::create_symlink("elsewhere/new.csv", Path("dangling.csv"));
    std::filesystem::create_symlink("loop.csv", Path("loop.csv"));

    EXPECT_EQ(WriteFileAtomically(Path("link-to-link.csv"), "through two links"), std::nullopt);
    EXPECT_EQ(WriteFileAtomically(Path("dangling.csv"), "made where it points"), std::nullopt);
    EXPECT_EQ(WriteFileAtomically(Path("loop.csv"), "nowhere"), std::optional<std::string>("Too many levels of symbolic links"));

    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.csv")));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link-to-link.csv")));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("dangling.csv")));
    EXPECT_EQ(Read(Path("elsewhere/response.csv")), "through two links");
    EXPECT_EQ(Read(Path("elsewhere/new.csv")), "made where it points");
    EXPECT_EQ(Names(), (std::vector<std::string>{"dangling.csv", "elsewhere", "link-to-link.csv", "link.csv", "loop.csv"}));
}

// The system's own /dev/null is never the target: a writer that replaced
// devices would replace it for the whole machine.
TEST_F(AtomicFile, ADeviceIsWrittenAndNeverReplaced)
{
    if (mknod(Path("null.csv").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0
        || mknod(Path("full.csv").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no devices can be made here";
    EXPECT_EQ(WriteFileAtomically(Path("null.csv"), "gone"), std::nullopt);
    EXPECT_EQ(WriteFileAtomically(Path("full.csv"), "no room"), std::optional<std::string>("No space left on device"));
    for (const char* device : {"null.csv", "full.csv"})
        EXPECT_TRUE(std::filesystem::is_character_file(Path(device))) << device;
    EXPECT_EQ(Names(), (std::vector<std::string>{"full.csv", "null.csv"}));
}

TEST_F(AtomicFile, AFifoIsWrittenWhenReadAndNeverReplaced)
{
    // A FIFO that no process reads is refused at once, not waited on.
    ASSERT_EQ(mkfifo(Path("out.csv").c_str(), 0600), 0);
    EXPECT_EQ(WriteFileAtomically(Path("out.csv"), "unread"), std::optional<std::string>("no process reads it"));
    // One that is read gets the content, through a link as well.
    std::filesystem::create_symlink("out.csv", Path("pipe.csv"));
    const int reader = open(Path("out.csv").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(WriteFileAtomically(Path("pipe.csv"), "read"), std::nullopt);
    char got[16] = {};
    EXPECT_EQ(read(reader, got, sizeof got), 4);
    close(reader);
    EXPECT_EQ(std::string(got), "read");
    EXPECT_TRUE(std::filesystem::is_fifo(Path("out.csv")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"out.csv", "pipe.csv"}));
}

TEST_F(AtomicFile, TheFileHasTheModeTheUmaskGivesWithoutTheUmaskBeingSet)
{
    const mode_t earlier = umask(027);
    umaskCalls = 0;
    EXPECT_EQ(WriteFileAtomically(Path("design.json"), "x"), std::nullopt);
    EXPECT_EQ(umaskCalls, 0);
    umask(earlier);
    EXPECT_EQ(std::filesystem::status(Path("design.json")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                  | std::filesystem::perms::group_read);
}

}  // namespace
