// Two local users on one host, for the file tests: the victim's side runs on a
// thread with another user's credentials (raw system calls change the calling
// thread only), the attacker's files are simply owned by another uid. Both
// need root; without it the tests skip.
#pragma once
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace otheruser {

inline constexpr uid_t kVictim = 65534;    // nobody
inline constexpr uid_t kAttacker = 40042;  // any other user

// true when this process may act as other users.
bool Available();

// Runs fn on a thread that is uid with group gid and the supplementary groups.
void RunAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<void()>& fn);
// Runs fn on a thread that is uid (group uid, no other groups).
void RunAs(uid_t uid, const std::function<void()>& fn);

// Makes a folder with exactly this mode and owner.
void MakeFolder(const std::string& path, mode_t mode, uid_t owner);
// Writes a file with exactly this mode and owner.
void MakeFile(const std::string& path, const std::string& text, mode_t mode, uid_t owner);
// Plants a symbolic link owned by owner.
void PlantLink(const std::string& link, const std::string& target, uid_t owner);

// Whether path itself is a symbolic link, and the names in a folder, sorted.
bool IsLink(const std::string& path);
std::vector<std::string> Names(const std::string& folder);

// From a generous deadline on, and until it is destroyed, opens the other end
// of the pipe at fifo again and again, so that whatever waits on it is let go
// and the test ends either way. Fired(): it had to.
class PipeWatchdog {
public:
    explicit PipeWatchdog(std::string fifo, int afterMs = 10000);
    ~PipeWatchdog();
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;
    bool Fired() const { return fired_; }

private:
    std::atomic<bool> stop_{false}, fired_{false};
    std::thread thread_;
};

// Runs fn and gives false if it did not return before the deadline because it
// waited on the pipe at fifo (the watchdog then let it go).
bool ReturnsWithoutAWriter(const std::string& fifo, const std::function<void()>& fn);

}  // namespace otheruser
