// The stream a configuration text file is written to and read from: over a C
// stream or an in-memory buffer. Files travel between this tool and Windows
// hosts, so every line end is written as CR LF; reading takes LF and CR LF alike.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// A value an import refused: the key as the file spells it, the number of its
// line and the ConfigImportError bit of its settings group, for the message
// that lets the user find it.
struct ConfigRefusal {
    std::string key;
    size_t line = 0;
    uint32_t group = 0;
};

class ConfigStream {
public:
    // Over an open C stream; closed by the destructor (or Close) only when owned.
    ConfigStream(FILE* file, bool owned);
    // In memory: empty for writing, or holding contents for reading (as on disk).
    ConfigStream();
    explicit ConfigStream(std::string contents);
    ~ConfigStream();
    ConfigStream(const ConfigStream&) = delete;
    ConfigStream& operator=(const ConfigStream&) = delete;

    // Writing. Each LF of text goes out as CR LF. An error is remembered.
    void Write(std::string_view text);
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Reading. Back to the first byte; false when the stream cannot be positioned.
    bool Rewind();
    // The next line without its line end (LF, or CR LF); a last line without one
    // counts. At most maxStored bytes are kept, the rest of a longer line is
    // consumed. False at the end of the data or on a read error. A UTF-8 mark
    // before the first line is dropped, and a Ctrl-Z is the end of the data.
    bool ReadLine(std::string& line, size_t maxStored = 65536);
    // The number of the line ReadLine gave last, the first being 1; 0 before
    // the first and after Rewind.
    size_t lineNumber() const { return lineNumber_; }

    // The first value an import refused; later ones are not noted.
    void NoteRefusal(std::string_view key, size_t line, uint32_t group);
    const std::optional<ConfigRefusal>& refusal() const { return refusal_; }

    // True once a write, flush or positioning failed.
    bool failed() const { return failed_; }
    // Flushes; for an owned file also closes it. False when anything written
    // since the stream was opened has not safely reached its target.
    bool Close();

    // In memory: every byte written so far, line ends as stored (CR LF).
    const std::string& contents() const { return buffer_; }

private:
    int GetByte();
    void PutBytes(const char* data, size_t size);

    FILE* file_ = nullptr;
    bool owned_ = false;
    bool failed_ = false;
    std::string buffer_;
    size_t readPos_ = 0;
    size_t lineNumber_ = 0;
    bool ended_ = false;  // a Ctrl-Z was read
    std::optional<ConfigRefusal> refusal_;
};

// No export comes near this size (about 100 KB at most). The readers scan the
// whole file for every key, so a larger file is refused before it is read.
inline constexpr off_t kConfigImportMaxBytes = 1 << 20;

// Opens path for reading as an import file, for the review of its address lines
// and for the import itself. nullptr when it cannot be opened, when it is not a
// regular file (errno EINVAL: a device or pipe has no end to wait for) or when
// it is larger than kConfigImportMaxBytes (errno EFBIG).
FILE* OpenConfigImportFile(const char* path);

// The whole file that OpenConfigImportFile accepts, read once into memory, so
// that what is judged of it and what is imported are the same bytes however
// the file changes meanwhile. nullptr on failure (errno set; EIO when it
// changed while it was read).
std::unique_ptr<ConfigStream> OpenConfigImport(const char* path);
