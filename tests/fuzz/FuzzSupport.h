// What every fuzz entry shares: a reader over the input that never runs out
// (missing bytes read as 0), the check that stops a run, a scratch folder, and
// the limits that keep one input from waiting long.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "device/ServerInfo.h"

// Stops the run with the condition's text: libFuzzer keeps the input, the
// replay driver names the file.
#define FUZZ_CHECK(cond) ((cond) ? void(0) : fuzz::Fail(#cond, __FILE__, __LINE__))

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

[[noreturn]] void Fail(const char* what, const char* file, int line);

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t le16()
    {
        uint16_t lo = u8();
        return uint16_t(lo | (u8() << 8));
    }
    uint32_t le32()
    {
        uint32_t lo = le16();
        return lo | (uint32_t(le16()) << 16);
    }
    // The next n bytes, fewer where the input ends.
    std::string_view bytes(size_t n)
    {
        size_t take = n < size_ - pos_ ? n : size_ - pos_;
        std::string_view v(reinterpret_cast<const char*>(data_ + pos_), take);
        pos_ += take;
        return v;
    }
    std::string_view rest() { return bytes(size_ - pos_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Every wait of the protocols shrunk to a few milliseconds, and the message and
// trace sinks silenced, so that an input that makes the code wait or talk costs
// little. Called once per process; later calls do nothing.
void QuietAndQuick();

// True when the text of a field is terminated within its capacity.
template <size_t N>
bool Terminated(const char (&field)[N])
{
    return ::strnlen(field, N) < N;
}

// Sets every byte of the record, padding included, so that records compare whole.
inline void FillBytes(ServerInfo* server, uint8_t value)
{
    std::memset(static_cast<void*>(server), value, sizeof *server);
}

// Field by field, so that padding a copy may not carry does not count.
bool SameFields(const ServerInfo& a, const ServerInfo& b);

// Every text of the record terminated within its capacity.
bool AllTextsTerminated(const ServerInfo& server);

// One folder of the process under the temp folder, removed at exit.
class ScratchDir {
public:
    static ScratchDir& Get();
    const std::string& path() const { return path_; }
    std::string operator/(const char* name) const { return path_ + "/" + name; }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const;
    // Removes everything in the folder.
    void Clear() const;

private:
    ScratchDir();
    ~ScratchDir();
    std::string path_;
};

// Writes data to path (created or truncated); false on any failure.
bool WriteFile(const std::string& path, std::string_view data);

}  // namespace fuzz
