#include "config/ConfigTextFile.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "config/ConfigHelpTexts.h"
#include "device/ConfigImportError.h"
#include "platform/Trace.h"

namespace {

char g_result[kReadResultSize];

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* SetResult(std::string_view value)
{
    size_t n = value.size() < kReadResultSize - 1 ? value.size() : kReadResultSize - 1;
    if (n > 0)
        std::memcpy(g_result, value.data(), n);
    std::memset(g_result + n, 0, kReadResultSize - n);
    return g_result;
}

enum class ValueRule { SecondToken, RestOfLine, RestOfLineAnyColumn };

// Value of a matched line from its first `piece` characters. A longer line is
// one line whose value ends at the limit; its remainder is never a line of its own.
std::string_view LineValue(std::string_view line, size_t keyBegin, size_t keyEnd, size_t piece,
                           ValueRule rule)
{
    std::string_view text = line.substr(0, piece);
    if (rule == ValueRule::SecondToken) {
        size_t p = keyEnd < text.size() ? keyEnd : text.size();
        while (p < text.size() && IsSpace(text[p]))
            ++p;
        size_t e = p;
        while (e < text.size() && !IsSpace(text[e]))
            ++e;
        return text.substr(p, e - p);
    }
    // The text readers measure from the first column: an indented key gives "".
    if (keyBegin != 0 && rule == ValueRule::RestOfLine)
        return {};
    size_t p = keyEnd;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
        ++p;
    if (p == keyEnd)
        return {};
    std::string_view value = text.substr(p < text.size() ? p : text.size());
    // Blanks and control characters end a value; bytes 0x80-0xFF are data.
    while (!value.empty() && static_cast<unsigned char>(value.back()) <= 0x20)
        value.remove_suffix(1);
    return value;
}

// A NUL ends a line's text, as it would end the line read into a C string.
std::string_view LineText(const std::string& line)
{
    return std::string_view(line.data(), ::strnlen(line.data(), line.size()));
}

// The first token of a line's text, within it; empty for a line of blanks.
std::string_view FirstToken(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size() && IsSpace(text[begin]))
        ++begin;
    size_t end = begin;
    while (end < text.size() && !IsSpace(text[end]))
        ++end;
    return text.substr(begin, end - begin);
}

const char* FindItem(ConfigKey key, ConfigStream& stream, size_t piece, ValueRule rule,
                     bool fromStart)
{
    if (fromStart && !stream.Rewind())
        return SetResult(kDoNothing);
    std::string_view fileKey = key.fileKey();
    std::string line;
    while (stream.ReadLine(line)) {
        std::string_view text = LineText(line);
        if (!text.empty() && text[0] == '#')
            continue;
        // The whole first token is compared, however long it is.
        std::string_view token = FirstToken(text);
        if (token != fileKey)
            continue;
        size_t begin = size_t(token.data() - text.data());
        return SetResult(LineValue(text, begin, begin + token.size(), piece, rule));
    }
    return SetResult(kDoNothing);
}

bool IsKnownFileKey(std::string_view key)
{
    static const std::unordered_set<std::string_view> keys = [] {
        std::unordered_set<std::string_view> all{"ModelName"};
        for (int slot = 0; slot < kConfigItemRows; ++slot)
            all.insert(ConfigItemTable[slot].fileKey);
        return all;
    }();
    return keys.count(key) != 0;
}

}  // namespace

bool IsConfigFileEndLine(std::string_view line)
{
    std::string_view end(kConfigFileEnd);
    return line.substr(0, end.size() - 1) == end.substr(0, end.size() - 1);
}

uint32_t WholeConfigFileError(ConfigStream& stream)
{
    if (!stream.Rewind())
        return kImportErrFileCut;  // what cannot be read again cannot be read whole
    std::string line;
    bool ended = false;
    while (!ended && stream.ReadLine(line)) {
        if (stream.lineNumber() == 1 && line.size() >= 2 &&
            (line.compare(0, 2, "\xFF\xFE") == 0 || line.compare(0, 2, "\xFE\xFF") == 0)) {
            stream.Rewind();
            return kImportErrNotPlainText;
        }
        ended = IsConfigFileEndLine(line);
    }
    stream.Rewind();
    return ended ? 0u : uint32_t(kImportErrFileCut);
}

void TraceUnknownKeys(ConfigStream& stream)
{
    if (!stream.Rewind())
        return;
    std::string line;
    while (stream.ReadLine(line)) {
        std::string_view text = LineText(line);
        if (stream.lineNumber() == 1 || (!text.empty() && text[0] == '#'))
            continue;
        // An indented "#" line is no comment to the readers, but a comment all the same.
        std::string_view key = FirstToken(text);
        if (!key.empty() && key[0] != '#' && !IsKnownFileKey(key))
            Trace("configuration file line %zu: \"%.*s\" is no key of a setting; the line is ignored\n",
                  stream.lineNumber(), int(key.size() < 64 ? key.size() : 64), key.data());
    }
    stream.Rewind();
}

uint32_t BeginConfigImport(ConfigStream& stream)
{
    if (uint32_t error = WholeConfigFileError(stream))
        return error;
    TraceUnknownKeys(stream);
    return 0;
}

std::vector<bool> FramedListPairs(ConfigStream& stream, std::span<const std::string_view> keys)
{
    std::vector<bool> held(keys.size(), false);
    if (!stream.Rewind())
        return held;
    // For each closed pair, the list its comment names; -1 for none or several.
    std::vector<int> pairs;
    int named = -1, open = -1;
    bool ambiguous = false, inPair = false;
    std::string line;
    while (stream.ReadLine(line)) {
        std::string_view text = LineText(line);
        std::string_view word = FirstToken(text.empty() || text[0] != '#' ? text : text.substr(1));
        if (text.empty() || text[0] != '#') {
            if (!word.empty())  // a key line ends the comment before a pair
                named = -1, ambiguous = false;
            continue;
        }
        if (word == "begin-of-list" || word == "end-of-list") {
            if (word == "begin-of-list")
                open = ambiguous ? -1 : named;
            else if (inPair)
                pairs.push_back(open);  // a pair is one only when it ends
            inPair = word == "begin-of-list";
            named = -1, ambiguous = false;
            continue;
        }
        std::string_view body = text.substr(1);
        if (word == "ex:")
            body = body.substr(size_t(word.data() + word.size() - body.data()));
        std::string_view first = FirstToken(body);
        for (size_t k = 0; k < keys.size() && !inPair; ++k) {
            if (keys[k].empty() || first != keys[k])
                continue;
            ambiguous = ambiguous || (named >= 0 && named != int(k));
            named = int(k);
        }
    }
    stream.Rewind();
    bool inPlace = pairs.size() == keys.size();
    for (size_t k = 0; k < pairs.size(); ++k)
        inPlace = inPlace && (pairs[k] < 0 || pairs[k] == int(k));
    for (size_t k = 0; k < pairs.size(); ++k) {
        if (pairs[k] >= 0)
            held[size_t(pairs[k])] = true;
        else if (inPlace)
            held[k] = true;
    }
    return held;
}

bool HoldsFramedList(ConfigStream& stream, ConfigKey key, bool framedPair)
{
    return framedPair || !IsDoNothing(ReadItemText(key, stream));
}

void WriteItemComment(ConfigStream& stream, ConfigKey key)
{
    stream.Write("# ");
    stream.Write(key.label());
    stream.Write("\n");
    stream.Write(ItemHelpLines(key.itemKey()));
}

const char* ReadItemValue(ConfigKey key, ConfigStream& stream)
{
    return FindItem(key, stream, kLongPiece, ValueRule::SecondToken, true);
}

const char* ReadItemText(ConfigKey key, ConfigStream& stream)
{
    return FindItem(key, stream, kLongPiece, ValueRule::RestOfLine, true);
}

const char* ReadItemWholeText(ConfigKey key, ConfigStream& stream)
{
    return FindItem(key, stream, kLongPiece, ValueRule::RestOfLineAnyColumn, true);
}

const char* ReadItemTextShort(ConfigKey key, ConfigStream& stream)
{
    return FindItem(key, stream, kShortPiece, ValueRule::RestOfLine, true);
}

const char* ReadNextItemText(ConfigKey key, ConfigStream& stream)
{
    return FindItem(key, stream, kShortPiece, ValueRule::RestOfLine, false);
}
