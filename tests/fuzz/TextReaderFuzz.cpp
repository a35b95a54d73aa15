// The four value readers of the configuration text file, over a fuzzed file
// held in memory or behind a C stream. The head picks the item and the stream.
// Every result is terminated within the shared result buffer and no longer
// than its reader's piece, a value holds no blank, a text ends in no blank or
// control character, the same search gives the same result, and a list read
// with ReadNextItemText ends within the file's lines.
#include <cstdio>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "config/ConfigTextFile.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Copies a result out of the shared buffer after checking its end.
std::string Take(const char* result, size_t piece)
{
    FUZZ_CHECK(result != nullptr);
    size_t n = ::strnlen(result, kReadResultSize);
    FUZZ_CHECK(n < kReadResultSize);
    for (size_t i = n; i < kReadResultSize; ++i)
        FUZZ_CHECK(result[i] == '\0');  // NUL-filled after the value
    std::string value(result, n);
    FUZZ_CHECK(IsDoNothing(result) || value.size() <= piece);
    return value;
}

void CheckText(const std::string& text)
{
    FUZZ_CHECK(text.empty() || static_cast<unsigned char>(text.back()) > 0x20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint16_t selector = in.le16();
    const bool overFile = (selector & 0x8000) != 0;
    const std::string contents(in.rest());
    const ConfigKey key = *ConfigKey::Find(ConfigItemTable[(selector & 0x7FFF) % kConfigItemRows].itemKey);

    std::unique_ptr<ConfigStream> stream;
    if (overFile) {
        FILE* f = fmemopen(nullptr, contents.size() + 1, "w+b");
        FUZZ_CHECK(f != nullptr);
        if (!contents.empty())
            FUZZ_CHECK(std::fwrite(contents.data(), 1, contents.size(), f) == contents.size());
        stream = std::make_unique<ConfigStream>(f, true);
    } else {
        stream = std::make_unique<ConfigStream>(contents);
    }
    ConfigStream& s = *stream;

    const std::string value = Take(ReadItemValue(key, s), kLongPiece);
    if (!IsDoNothing(value.c_str()))
        for (char c : value)
            FUZZ_CHECK(!IsBlank(c));
    FUZZ_CHECK(Take(ReadItemValue(key, s), kLongPiece) == value);

    const std::string text = Take(ReadItemText(key, s), kLongPiece);
    CheckText(text);
    const std::string shortText = Take(ReadItemTextShort(key, s), kShortPiece);
    CheckText(shortText);

    size_t lines = 0;
    for (size_t i = 0; i < contents.size(); ++i)
        lines += contents[i] == '\n';
    size_t listed = 0;
    for (;;) {
        const std::string next = Take(ReadNextItemText(key, s), kShortPiece);
        if (IsDoNothing(next.c_str()))
            break;
        CheckText(next);
        FUZZ_CHECK(++listed <= lines + 1);
    }
    return 0;
}
