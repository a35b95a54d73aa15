// Two local users on one host, for the file tests: the victim's side runs on a
// thread with another user's credentials (raw system calls change the calling
// thread only), the attacker's files are simply owned by another uid. Both
// need root; without it the tests skip.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace otheruser {

inline constexpr uid_t kVictim = 65534;    // nobody
inline constexpr uid_t kAttacker = 40042;  // any other user

// true when this process may act as other users.
bool Available();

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

// Runs fn on a thread and gives false if it has not returned within a
// generous deadline because it waits on the pipe at fifo; the pipe's other end
// is then opened for it, so that the test ends either way.
bool ReturnsWithoutAWriter(const std::string& fifo, const std::function<void()>& fn);

}  // namespace otheruser
