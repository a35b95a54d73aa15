#include "config/ConfigStream.h"

#include <cstdarg>

#include "platform/RegularFile.h"

ConfigStream::ConfigStream(FILE* file, bool owned) : file_(file), owned_(owned) {}

ConfigStream::ConfigStream() = default;

ConfigStream::ConfigStream(std::string contents) : buffer_(std::move(contents)) {}

ConfigStream::~ConfigStream()
{
    if (file_ && owned_)
        std::fclose(file_);
}

void ConfigStream::PutBytes(const char* data, size_t size)
{
    if (size == 0)
        return;
    if (file_) {
        if (std::fwrite(data, 1, size, file_) != size)
            failed_ = true;
    } else {
        buffer_.append(data, size);
    }
}

void ConfigStream::Write(std::string_view text)
{
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            PutBytes(text.data() + start, i - start);
            PutBytes("\r\n", 2);
            start = i + 1;
        }
    }
    PutBytes(text.data() + start, text.size() - start);
}

void ConfigStream::Printf(const char* format, ...)
{
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        failed_ = true;
    } else if (size_t(length) < sizeof small) {
        Write(std::string_view(small, size_t(length)));
    } else {
        std::string large(size_t(length) + 1, '\0');
        std::vsnprintf(large.data(), large.size(), format, again);
        large.resize(size_t(length));
        Write(large);
    }
    va_end(again);
}

bool ConfigStream::Rewind()
{
    lineNumber_ = 0;
    ended_ = false;
    if (!file_) {
        readPos_ = 0;
        return true;
    }
    if (std::fseek(file_, 0, SEEK_SET) != 0) {
        failed_ = true;
        return false;
    }
    std::clearerr(file_);
    return true;
}

int ConfigStream::GetByte()
{
    if (ended_)
        return EOF;
    int c;
    if (file_)
        c = std::getc(file_);  // EOF also on a read error: the readers take it as the end
    else
        c = readPos_ < buffer_.size() ? static_cast<unsigned char>(buffer_[readPos_++]) : EOF;
    // A Ctrl-Z ends a text file, as it did where these files were written.
    if (c == 0x1A) {
        ended_ = true;
        return EOF;
    }
    return c;
}

bool ConfigStream::ReadLine(std::string& line, size_t maxStored)
{
    line.clear();
    bool any = false;
    for (;;) {
        int c = GetByte();
        if (c == EOF)
            break;
        any = true;
        if (c == '\n')
            break;
        if (line.size() < maxStored)
            line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r' && line.size() < maxStored)
        line.pop_back();
    // Editors on Windows begin a UTF-8 file with a byte-order mark.
    if (any && lineNumber_ == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        line.erase(0, 3);
    if (any)
        ++lineNumber_;
    return any;
}

void ConfigStream::NoteRefusal(std::string_view key, size_t line, uint32_t group)
{
    if (!refusal_)
        refusal_ = ConfigRefusal{std::string(key), line, group};
}

bool ConfigStream::Close()
{
    if (file_) {
        if (std::fflush(file_) != 0 || std::ferror(file_))
            failed_ = true;
        if (owned_) {
            if (std::fclose(file_) != 0)
                failed_ = true;
            file_ = nullptr;
        }
    }
    return !failed_;
}

FILE* OpenConfigImportFile(const char* path)
{
    return OpenRegularFile(path, kConfigImportMaxBytes);
}

std::unique_ptr<ConfigStream> OpenConfigImport(const char* path)
{
    std::string contents;
    if (!ReadRegularFile(path, kConfigImportMaxBytes, &contents))
        return nullptr;
    return std::make_unique<ConfigStream>(std::move(contents));
}
