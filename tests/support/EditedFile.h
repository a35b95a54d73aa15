// Configuration files as administrators edit them: a fresh export with one
// line changed, cut short, or saved again by another editor; and the checks
// that a row's reader takes each as it must.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "config/ConfigStream.h"
#include "device/ConfigImportError.h"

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

struct FileCase {
    const char* what;
    std::string text;
    uint32_t result;  // of the import
};

// The file cut in half, cut just before the first line that begins with
// cutBefore (in a later section or list), saved as UTF-16, and whole.
inline std::vector<FileCase> WholeFileCases(const std::string& file, const std::string& cutBefore)
{
    size_t at = file.find("\n" + cutBefore);
    EXPECT_NE(at, std::string::npos) << cutBefore;
    return {
        {"cut in half", CutInHalf(file), kImportErrFileCut},
        {"cut before a later line", file.substr(0, at == std::string::npos ? 0 : at + 1), kImportErrFileCut},
        {"UTF-16", AsUtf16(file), kImportErrNotPlainText},
        {"whole", file, 0},
    };
}

struct Edit {
    const char* key;
    const char* line;  // what replaces the key's line
    uint32_t error;    // the group refused, 0 when the value is taken
};

// Each edit of file, read by read (an import of the stream into a fresh copy
// of the device's record, giving its result): a value taken gives 0 and notes
// no refusal; one refused gives its group and notes its key and line.
inline void ExpectEdits(const std::string& file, std::span<const Edit> edits,
                        const std::function<uint32_t(ConfigStream&)>& read)
{
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.line);
        File edited = ReplaceLine(file, e.key, e.line);
        ASSERT_NE(edited.line, 0u);
        ConfigStream in(edited.text);
        EXPECT_EQ(read(in), e.error);
        if (e.error == 0) {
            EXPECT_FALSE(in.refusal());
            continue;
        }
        ASSERT_TRUE(in.refusal());
        EXPECT_EQ(in.refusal()->key, e.key);
        EXPECT_EQ(in.refusal()->line, edited.line);
        EXPECT_EQ(in.refusal()->group, e.error);
    }
}

}  // namespace edited
