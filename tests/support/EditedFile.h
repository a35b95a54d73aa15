// Configuration files as administrators edit them: a fresh export with one
// line changed, cut short, or saved again by another editor.
#pragma once
#include <cstddef>
#include <string>

namespace edited {

struct File {
    std::string text;
    size_t line = 0;  // the changed line, the first being 1; 0 when the key was not found
};

// The first token of a line.
inline std::string FirstToken(const std::string& line)
{
    size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return "";
    size_t end = line.find_first_of(" \t\r", begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The file with the first line whose first token is key (comments passed over)
// replaced by replacement, which keeps the line's own line end.
inline File ReplaceLine(const std::string& file, const std::string& key, const std::string& replacement)
{
    size_t start = 0;
    for (size_t number = 1; start < file.size(); ++number) {
        size_t lf = file.find('\n', start);
        size_t end = lf == std::string::npos ? file.size() : lf;
        size_t textEnd = end > start && file[end - 1] == '\r' ? end - 1 : end;
        std::string line = file.substr(start, textEnd - start);
        if (!line.empty() && line[0] != '#' && FirstToken(line) == key)
            return {file.substr(0, start) + replacement + file.substr(textEnd), number};
        start = end + 1;
    }
    return {file, 0};
}

// The number of the first line whose first token is key; 0 when there is none.
inline size_t LineOf(const std::string& file, const std::string& key)
{
    return ReplaceLine(file, key, key).line;
}

// The first half of the file's bytes, as a broken copy or a full disk leaves it.
inline std::string CutInHalf(const std::string& file) { return file.substr(0, file.size() / 2); }

// As an editor on Windows saves it in UTF-8: with the byte-order mark.
inline std::string WithUtf8Mark(const std::string& file) { return "\xEF\xBB\xBF" + file; }

// As saved in "Unicode": UTF-16, little-endian, with its mark (the file is ASCII).
inline std::string AsUtf16(const std::string& file)
{
    std::string out = "\xFF\xFE";
    for (char c : file) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace edited
