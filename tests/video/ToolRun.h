// Runs a program of the machine (ffmpeg, ffprobe, cp) with fixed arguments,
// no shell, and keeps what it printed.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

struct ToolResult {
    bool started = false;
    int status = -1;  // exit code; -1 when it did not end normally
    std::string out, err;
    bool ok() const { return started && status == 0; }
};

namespace tool_detail {

inline std::string ReadAll(int fd)
{
    std::string s;
    lseek(fd, 0, SEEK_SET);
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        s.append(buf, size_t(n));
    return s;
}

inline int ScratchFile()
{
    char name[] = "/tmp/orv-tool-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0)
        unlink(name);
    return fd;
}

}  // namespace tool_detail

inline ToolResult RunTool(const std::vector<std::string>& args)
{
    ToolResult r;
    const int out = tool_detail::ScratchFile(), err = tool_detail::ScratchFile();
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    pid_t pid = 0;
    r.started = out >= 0 && err >= 0 && posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (r.started) {
        int status = 0;
        pid_t done;
        while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        r.status = done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = tool_detail::ReadAll(out);
        r.err = tool_detail::ReadAll(err);
    }
    if (out >= 0)
        close(out);
    if (err >= 0)
        close(err);
    return r;
}
