#include "dialogs/MessageWrapLogic.h"

#include <vector>

namespace {

bool IsBreakAfter(wchar_t c)
{
    return c == L'/' || c == L'\\' || c == L'-' || c == L'_' || c == L'.' || c == L',' || c == L';' ||
           c == L':' || c == L'=';
}

// The longest start of word that fits (at least one character), cut after its
// last separator when it has one.
size_t FittingPiece(const std::wstring& word, int maxWidth, const MessageTextWidthFn& width)
{
    // The width only grows with the length: search for the longest fitting start.
    size_t low = 1, high = word.size();
    while (low < high) {
        size_t mid = (low + high + 1) / 2;
        if (width(word.substr(0, mid)) <= maxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    for (size_t cut = low; cut > 1; --cut)
        if (IsBreakAfter(word[cut - 1]))
            return cut;
    return low;
}

void WrapLine(const std::wstring& line, int maxWidth, const MessageTextWidthFn& width, std::wstring& out)
{
    if (width(line) <= maxWidth) {
        out += line;
        return;
    }
    size_t start = line.find_first_not_of(L' ');
    if (start == std::wstring::npos) {
        out += line;
        return;
    }
    // Leading blanks indent the line, its continuation lines too.
    const std::wstring indent = line.substr(0, start);
    std::wstring current = indent;
    bool hasWord = false;
    size_t pos = start;
    while (pos < line.size()) {
        size_t wordEnd = line.find(L' ', pos);
        if (wordEnd == std::wstring::npos)
            wordEnd = line.size();
        std::wstring word = line.substr(pos, wordEnd - pos);
        size_t nextWord = line.find_first_not_of(L' ', wordEnd);
        std::wstring blanks = line.substr(wordEnd, (nextWord == std::wstring::npos ? line.size() : nextWord) - wordEnd);

        std::wstring candidate = current + word;
        if (width(candidate) > maxWidth) {
            if (hasWord) {
                // Break before the word: the blanks before it go with the break.
                while (!current.empty() && current.back() == L' ')
                    current.pop_back();
                out += current;
                out += L'\n';
                current = indent;
                hasWord = false;
            }
            // A word wider than a whole line goes in pieces.
            while (width(current + word) > maxWidth && word.size() > 1) {
                size_t cut = FittingPiece(word, maxWidth - (current.empty() ? 0 : width(current)), width);
                out += current + word.substr(0, cut);
                out += L'\n';
                current = indent;
                word.erase(0, cut);
            }
            candidate = current + word;
        }
        current = candidate + blanks;
        hasWord = true;
        pos = nextWord == std::wstring::npos ? line.size() : nextWord;
    }
    // Blanks that end the text may not push its last line past the edge.
    while (!current.empty() && current.back() == L' ' && width(current) > maxWidth)
        current.pop_back();
    out += current;
}

}  // namespace

std::wstring WrapMessageText(const std::wstring& text, int maxWidth, const MessageTextWidthFn& width)
{
    std::wstring out;
    size_t begin = 0;
    for (;;) {
        size_t end = text.find(L'\n', begin);
        WrapLine(text.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin), maxWidth,
                 width, out);
        if (end == std::wstring::npos)
            return out;
        out += L'\n';
        begin = end + 1;
    }
}
