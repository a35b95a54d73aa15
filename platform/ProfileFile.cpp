#include "platform/ProfileFile.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/RegularFile.h"
#include "platform/ReplaceFile.h"
#include "platform/Trace.h"

namespace {
std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The name of a "[name]" line, or false for any other line.
bool SectionName(const std::string& line, std::string* name)
{
    std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    *name = Trim(t.substr(1, close - 1));
    return true;
}

// Splits a "key=value" line; false for a line without "=".
bool KeyValue(const std::string& line, std::string* key, std::string* value)
{
    size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    *key = Trim(line.substr(0, eq));
    *value = Trim(line.substr(eq + 1));
    return true;
}

// The file holds one key; anything much larger is not this program's file.
constexpr off_t kSettingsMaxBytes = 8192;

enum class FileState { Missing, Read, Unusable };

// The file's lines without their line ends. Only a regular file of a sane size
// is read, never through a link and never waiting on a pipe (the program may
// run as root from a tree a user owns). A link reads as no file, so a write
// replaces it; anything else that is not a readable file is Unusable and is
// never rewritten.
FileState ReadLines(const std::string& path, std::vector<std::string>* lines)
{
    std::string text;
    if (!ReadRegularFile(path.c_str(), kSettingsMaxBytes, &text, false)) {
        int error = errno;
        if (error == ENOENT)
            return FileState::Missing;
        struct stat st;
        bool link = error == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        Trace("%s: %s; read as no settings\n", path.c_str(),
              link ? "it is a symbolic link" : error == EIO ? "read error" : OpenFailureReason(error).c_str());
        return link ? FileState::Missing : FileState::Unusable;
    }
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines->push_back(line);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return FileState::Read;
}
}  // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultText, size_t bufferSize,
                                    const std::string& path)
{
    if (bufferSize == 0)
        return {};
    std::vector<std::string> lines;
    std::string found = defaultText;
    if (ReadLines(path, &lines) == FileState::Read) {
        bool inSection = false;
        for (const std::string& line : lines) {
            std::string name, k, v;
            if (SectionName(line, &name)) {
                inSection = SameName(name, section);
            } else if (inSection && KeyValue(line, &k, &v) && SameName(k, key)) {
                if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                    v = v.substr(1, v.size() - 2);
                found = v;
                break;
            }
        }
    }
    if (found.size() > bufferSize - 1)
        found.resize(bufferSize - 1);
    return found;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path)
{
    std::vector<std::string> lines;
    if (ReadLines(path, &lines) == FileState::Unusable)
        return false;

    // Replace the key in the section, or add it after the section's last entry,
    // or add the section at the end.
    bool inSection = false, done = false;
    size_t insertAt = std::string::npos;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        std::string name, k, v;
        if (SectionName(lines[i], &name)) {
            if (inSection)
                break;
            inSection = SameName(name, section);
            if (inSection)
                insertAt = i + 1;
        } else if (inSection) {
            if (KeyValue(lines[i], &k, &v) && SameName(k, key)) {
                lines[i] = key + "=" + value;
                done = true;
            } else if (!Trim(lines[i]).empty()) {
                insertAt = i + 1;
            }
        }
    }
    if (!done) {
        if (insertAt != std::string::npos) {
            lines.insert(lines.begin() + long(insertAt), key + "=" + value);
        } else {
            lines.push_back("[" + section + "]");
            lines.push_back(key + "=" + value);
        }
    }

    // Beside the file and renamed over it: a link at the name is replaced, and
    // a failed write leaves the file as it was.
    ReplaceFile out(path, ReplaceKind::Plain);
    if (out.file()) {
        for (const std::string& line : lines) {
            std::fputs(line.c_str(), out.file());
            std::fputs("\r\n", out.file());
        }
        if (out.Commit())
            return true;
    }
    Trace("%s: %s; not written\n", path.c_str(), out.reason().c_str());
    return false;
}
