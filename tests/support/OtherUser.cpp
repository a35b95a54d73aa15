#include "support/OtherUser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

namespace otheruser {

bool Available()
{
    return ::geteuid() == 0;
}

void RunAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<void()>& fn)
{
    // Raw system calls: the C library's wrappers would change every thread.
    std::thread t([&] {
        ASSERT_EQ(::syscall(SYS_setgroups, groups.size(), groups.data()), 0);
        ASSERT_EQ(::syscall(SYS_setresgid, gid, gid, gid), 0);
        ASSERT_EQ(::syscall(SYS_setresuid, uid, uid, uid), 0);
        fn();
    });
    t.join();
}

void RunAs(uid_t uid, const std::function<void()>& fn)
{
    RunAs(uid, gid_t(uid), {}, fn);
}

void MakeFolder(const std::string& path, mode_t mode, uid_t owner)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void MakeFile(const std::string& path, const std::string& text, mode_t mode, uid_t owner)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void PlantLink(const std::string& link, const std::string& target, uid_t owner)
{
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
    ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0) << link;
}

bool IsLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

PipeWatchdog::PipeWatchdog(std::string fifo, int afterMs)
    : thread_([this, fifo = std::move(fifo), afterMs] {
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(afterMs);
          while (!stop_ && std::chrono::steady_clock::now() < deadline)
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
          // Release it whichever end it waits on: a writer that comes and goes
          // ends its reads, a reader held open (and drained) takes its writes.
          int reader = -1;
          while (!stop_) {
              fired_ = true;
              int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (writer >= 0)
                  ::close(writer);
              if (reader < 0)
                  reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
              char drain[4096];
              while (reader >= 0 && ::read(reader, drain, sizeof drain) > 0) {
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          if (reader >= 0)
              ::close(reader);
      })
{
}

PipeWatchdog::~PipeWatchdog()
{
    stop_ = true;
    thread_.join();
}

bool ReturnsWithoutAWriter(const std::string& fifo, const std::function<void()>& fn)
{
    PipeWatchdog watchdog(fifo);
    fn();
    return !watchdog.Fired();
}

}  // namespace otheruser
