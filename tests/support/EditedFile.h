// Configuration files as administrators edit them: a fresh export with one
// line changed, cut short, or saved again by another editor; and the checks
// that a row's reader takes each as it must.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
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

// The file with the first line of each key replaced by its line.
inline std::string ReplaceLines(std::string file, std::initializer_list<std::pair<const char*, const char*>> lines)
{
    for (auto [key, line] : lines)
        file = ReplaceLine(file, key, line).text;
    return file;
}

// The number of the first line whose first token is key; 0 when there is none.
inline size_t LineOf(const std::string& file, const std::string& key)
{
    return ReplaceLine(file, key, key).line;
}

// The file's lines, each with its line end.
inline std::vector<std::string> Lines(const std::string& file)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < file.size();) {
        size_t lf = file.find('\n', start);
        size_t end = lf == std::string::npos ? file.size() : lf + 1;
        lines.push_back(file.substr(start, end - start));
        start = end;
    }
    return lines;
}

inline bool Begins(const std::string& line, const std::string& prefix)
{
    return line.compare(0, prefix.size(), prefix) == 0;
}

// The file without its lines for which drop (given each line and its index) is true.
inline std::string WithoutLines(const std::string& file, const std::function<bool(const std::string&, size_t)>& drop)
{
    std::vector<std::string> lines = Lines(file);
    std::string out;
    for (size_t k = 0; k < lines.size(); ++k)
        if (!drop(lines[k], k))
            out += lines[k];
    return out;
}

// The file without its key lines whose first token begins with one of the prefixes.
inline std::string WithoutKeyLines(const std::string& file, std::initializer_list<std::string> prefixes)
{
    return WithoutLines(file, [&](const std::string& line, size_t) {
        if (Begins(line, "#"))
            return false;
        std::string token = FirstToken(line.substr(0, line.find_first_of("\r\n")));
        for (const std::string& prefix : prefixes)
            if (!token.empty() && Begins(token, prefix))
                return true;
        return false;
    });
}

// The index of the n-th "# begin-of-list" line (n from 0) and of the
// "# end-of-list" line after it.
inline std::pair<size_t, size_t> PairLines(const std::vector<std::string>& lines, int n)
{
    size_t begin = lines.size(), end = lines.size();
    for (size_t k = 0; k < lines.size() && end == lines.size(); ++k) {
        if (begin == lines.size() && Begins(lines[k], "# begin-of-list") && n-- == 0)
            begin = k;
        else if (begin != lines.size() && Begins(lines[k], "# end-of-list"))
            end = k;
    }
    EXPECT_LT(end, lines.size()) << "no pair " << n;
    return {begin, end};
}

// The file with the n-th begin/end pair left empty: its lines between them deleted.
inline std::string WithEmptyPair(const std::string& file, int n)
{
    auto [begin, end] = PairLines(Lines(file), n);
    return WithoutLines(file, [&](const std::string&, size_t k) { return k > begin && k < end; });
}

// The file without the n-th begin/end pair's two lines.
inline std::string WithoutPair(const std::string& file, int n)
{
    auto [begin, end] = PairLines(Lines(file), n);
    return WithoutLines(file, [&](const std::string&, size_t k) { return k == begin || k == end; });
}

// The file without a whole section: from the banner line above its title (the
// first line that begins with title) through the first line after the title
// that begins with last.
inline std::string WithoutSection(const std::string& file, const std::string& title, const std::string& last)
{
    std::vector<std::string> lines = Lines(file);
    size_t first = 0;
    while (first < lines.size() && !Begins(lines[first], title))
        ++first;
    size_t end = first;
    while (end < lines.size() && !Begins(lines[end], last))
        ++end;
    EXPECT_LT(end, lines.size()) << title;
    return WithoutLines(file, [&](const std::string&, size_t k) { return k + 1 >= first && k <= end; });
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

// A list edited in a fresh export. A list the file holds (a line of it, or its
// begin/end pair left empty) replaces the device's; one it does not hold, with
// or without the rest of its section, stays as the device has it.
struct ListEdit {
    std::string what;
    std::string text;  // the edited file
    std::string as;    // the export the device's record then makes
};

// The edit whose list the device takes: its export is the edited file.
inline ListEdit Taken(const std::string& what, const std::string& text) { return {what, text, text}; }

// The edit whose list the device keeps: its export is the fresh one.
inline ListEdit Kept(const std::string& what, const std::string& text, const std::string& fresh)
{
    return {what, text, fresh};
}

// The four edits of a list that the export writes as key lines between a
// begin/end pair (the pair-th of the file), in the section whose banner holds
// title: its lines deleted with their pair, its whole section deleted, its
// lines deleted (the pair left empty), and its first line replaced by changed.
inline std::vector<ListEdit> FramedListEdits(const std::string& fresh, const std::string& name, const std::string& key,
                                             int pair, const std::string& title, const std::string& changed)
{
    const std::string empty = WithoutKeyLines(fresh, {key});
    return {
        Kept(name + " lines and their pair deleted", WithoutPair(empty, pair), fresh),
        Kept(name + " section deleted", WithoutSection(fresh, title, "# end-of-list"), fresh),
        Taken(name + " list left empty", empty),
        Taken(name + " line changed", ReplaceLine(fresh, key, changed).text),
    };
}

// Each edit imported into a fresh copy of the device by importThenExport,
// which gives the export of the record the import left.
inline void ExpectListEdits(std::span<const ListEdit> edits,
                            const std::function<std::string(const std::string&)>& importThenExport)
{
    for (const ListEdit& e : edits) {
        SCOPED_TRACE(e.what);
        std::vector<std::string> got = Lines(importThenExport(e.text)), want = Lines(e.as);
        size_t k = 0;
        while (k < got.size() && k < want.size() && got[k] == want[k])
            ++k;
        if (k < got.size() || k < want.size())
            ADD_FAILURE() << "the export differs from line " << k + 1 << ": \""
                          << (k < got.size() ? got[k] : "(end)") << "\" where \""
                          << (k < want.size() ? want[k] : "(end)") << "\" was expected";
    }
}

}  // namespace edited
