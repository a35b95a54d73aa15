// Forward reading of a recording through one large block: packets and units
// are found by scanning the block for start codes and handed out in place.
// The block grows only when a unit is longer than what it holds, never past
// the bound it is given, and is kept for the whole conversion.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

class RecordingReader {
public:
    static constexpr size_t kReadSize = size_t(1) << 20;
    // How far a search may look past the largest unit for the marker that ends it.
    static constexpr size_t kLookahead = size_t(64) << 10;
    // Zeros this many in a row belong to no unit: a device leaves them where it
    // preallocated its file or lost what it wrote. No coded picture holds such a run.
    static constexpr size_t kZeroRun = size_t(256) << 10;

    // What a search for a start code found. Zeros: a run of zeros, at least
    // the run asked for or up to the end of the file, begins there.
    enum class Scan { Found, FileEnd, TooFar, Zeros };
    // Judges a start code: code[0..3] are 00 00 01 and the byte behind them.
    using StartCodeTest = bool (*)(const uint8_t* code);

    // `largestUnit` bounds what one search may look through.
    RecordingReader(FILE* file, size_t largestUnit);

    // Moves the cursor; bytes still held are not read again.
    void Seek(int64_t offset);
    // Back to the first byte for a new pass, which meets everything anew.
    void Rewind()
    {
        tooLarge_ = false;
        met_ = Met{};
        Seek(0);
    }
    int64_t Offset() const { return blockOffset_ + int64_t(cursor_); }
    int64_t FileLength() const;

    const uint8_t* Data() const { return block_.get() + cursor_; }
    size_t Available() const { return held_ - cursor_; }
    // At least n bytes at the cursor, where the file has them; gives Available().
    size_t Want(size_t n);
    void Consume(size_t n) { cursor_ += n < Available() ? n : Available(); }

    // The first start code passing `test` that begins at an offset from `from`
    // to `last` behind the cursor. The byte before it may be read when from > 0.
    // With `zeroRun`, a run of that many zeros (or of zeros up to the end of
    // the file) that begins first ends the search too.
    Scan FindStartCode(size_t from, size_t last, StartCodeTest test, size_t* at, size_t zeroRun = 0);
    // Drops the bytes before the next start code that passes `test` at an
    // offset of `from` or more, but the `lead` bytes in front of it; false when
    // the file ends first (everything is dropped then).
    bool SkipToStartCode(StartCodeTest test, size_t from = 0, size_t lead = 0);
    // Drops the zeros at the cursor but the last `keep` of them. Holes of the
    // file are passed without reading them, and so are zeros up to its end
    // that an earlier pass has read.
    void SkipZeros(size_t keep);

    // A read of the file failed (the data ends there).
    bool Failed() const { return failed_; }
    // The least file offset at which a read found the end of the file, over
    // every pass; -1 while none has.
    int64_t EndSeen() const { return endSeen_; }
    // The file ended before the length it had when the reader was made: it
    // was cut or replaced meanwhile, and what ran to that end was cut short.
    bool Shrunk() const { return endSeen_ >= 0 && endSeen_ < startLength_; }
    // The conversion stopped at a unit longer than the bound.
    bool TooLarge() const { return tooLarge_; }
    void SetTooLarge() { tooLarge_ = true; }
    size_t Capacity() const { return capacity_; }

    // The PES streams this pass has met so far.
    void MeetStream(uint8_t id) { met_.streams[id] = true; }
    bool StreamMet(uint8_t id) const { return met_.streams[id]; }

private:
    enum class Held { Found, Zeros, None, More };
    bool More();
    Held FindHeld(size_t from, size_t top, StartCodeTest test, size_t zeroRun, size_t* at) const;
    int64_t DataFrom(int64_t offset) const;

    struct Met {
        bool streams[256] = {};
    };

    FILE* file_;
    size_t largestCapacity_;
    std::unique_ptr<uint8_t[]> block_;
    size_t capacity_ = 0;
    size_t cursor_ = 0, held_ = 0;  // block_[cursor_, held_) are the bytes ahead
    int64_t blockOffset_ = 0;       // file offset of block_[0]
    int64_t zerosToEnd_ = -1;  // from here on the file holds only zeros (-1: not known)
    int64_t endSeen_ = -1;
    int64_t startLength_ = 0;
    bool atEnd_ = false, failed_ = false, tooLarge_ = false;
    Met met_;
};
