#include "platform/ProfileFile.h"

#include <fstream>
#include <strings.h>
#include <unistd.h>
#include <vector>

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

// The file's lines without their line ends; false when it exists but cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>* lines, bool* exists)
{
    *exists = ::access(path.c_str(), F_OK) == 0;
    if (!*exists)
        return true;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines->push_back(line);
    }
    return !in.bad();
}
}  // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultText, size_t bufferSize,
                                    const std::string& path)
{
    if (bufferSize == 0)
        return {};
    std::vector<std::string> lines;
    bool exists = false;
    std::string found = defaultText;
    if (ReadLines(path, &lines, &exists)) {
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
    bool exists = false;
    if (!ReadLines(path, &lines, &exists))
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

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    for (const std::string& line : lines)
        out << line << "\r\n";
    out.close();
    return bool(out);
}
