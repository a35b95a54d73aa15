#include "config/ConfigTextFile.h"

#include <string>
#include <string_view>

#include "config/ConfigHelpTexts.h"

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

const char* FindItem(ConfigKey key, ConfigStream& stream, size_t piece, ValueRule rule,
                     bool fromStart)
{
    if (fromStart && !stream.Rewind())
        return SetResult(kDoNothing);
    std::string_view fileKey = key.fileKey();
    std::string line;
    while (stream.ReadLine(line)) {
        // A NUL ends a line's text, as it would end the line read into a C string.
        std::string_view text(line.data(), ::strnlen(line.data(), line.size()));
        if (!text.empty() && text[0] == '#')
            continue;
        size_t begin = 0;
        while (begin < text.size() && IsSpace(text[begin]))
            ++begin;
        size_t end = begin;
        while (end < text.size() && !IsSpace(text[end]))
            ++end;
        // The whole first token is compared, however long it is.
        if (text.substr(begin, end - begin) != fileKey)
            continue;
        return SetResult(LineValue(text, begin, end, piece, rule));
    }
    return SetResult(kDoNothing);
}

}  // namespace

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
