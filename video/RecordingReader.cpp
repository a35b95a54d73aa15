// Reading recordings: PES packets one by one, H.264 units (a key frame's group,
// or one stamp unit with its slice), the private stamp and the picture size.
// Everything goes through one RecordingReader block; start codes are found
// by scanning it in memory, so every byte of a pass is read from the file once.
#include "video/RecordingReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/Trace.h"
#include "video/PesToAviConverter.h"

RecordingReader::RecordingReader(FILE* file, size_t largestUnit)
    : file_(file), largestCapacity_(largestUnit + kLookahead + 2 * kReadSize)
{
    capacity_ = 2 * kReadSize;
    block_ = std::make_unique_for_overwrite<uint8_t[]>(capacity_);
    if (fseeko(file_, 0, SEEK_SET) != 0)
        failed_ = true;
}

void RecordingReader::Seek(int64_t offset)
{
    if (offset >= blockOffset_ && offset <= blockOffset_ + int64_t(held_)) {
        cursor_ = size_t(offset - blockOffset_);
        return;
    }
    clearerr(file_);
    if (fseeko(file_, offset, SEEK_SET) != 0)
        failed_ = true;
    blockOffset_ = offset;
    cursor_ = held_ = 0;
    atEnd_ = false;
}

int64_t RecordingReader::FileLength() const
{
    struct stat st;
    return fstat(fileno(file_), &st) == 0 ? int64_t(st.st_size) : 0;
}

// Reads the next piece behind what is held: false at the end of the file or
// on a read error. Room is made by moving the bytes ahead to the front, and
// the block grows only when they fill it.
bool RecordingReader::More()
{
    if (atEnd_ || failed_)
        return false;
    if (capacity_ - held_ < kReadSize) {
        if (cursor_ > 0) {
            std::memmove(block_.get(), block_.get() + cursor_, held_ - cursor_);
            blockOffset_ += int64_t(cursor_);
            held_ -= cursor_;
            cursor_ = 0;
        }
        if (capacity_ - held_ < kReadSize && capacity_ < largestCapacity_) {
            const size_t grown = std::min(std::max(2 * capacity_, held_ + kReadSize), largestCapacity_);
            auto bigger = std::make_unique_for_overwrite<uint8_t[]>(grown);
            std::memcpy(bigger.get(), block_.get(), held_);
            block_ = std::move(bigger);
            capacity_ = grown;
        }
    }
    const size_t want = std::min(kReadSize, capacity_ - held_);
    if (want == 0) {
        // The searches are bounded below the largest block; never here.
        failed_ = true;
        return false;
    }
    const size_t n = fread(block_.get() + held_, 1, want, file_);
    held_ += n;
    if (n < want) {
        atEnd_ = true;
        failed_ = ferror(file_) != 0;
    }
    return n > 0;
}

size_t RecordingReader::Want(size_t n)
{
    while (Available() < n && More()) {
    }
    return Available();
}

namespace {

// The first 00 00 that begins from s to top (base[top + 1] is readable). Coded
// media holds a few dozen such pairs a megabyte, and thousands of 01 bytes, so
// the pairs are what the search looks for, sixteen positions at a time.
size_t FindZeroPair(const uint8_t* base, size_t s, size_t top)
{
    using Lanes = uint8_t __attribute__((vector_size(16)));
    for (; s + 15 <= top; s += 16) {
        Lanes a, b;
        std::memcpy(&a, base + s, 16);
        std::memcpy(&b, base + s + 1, 16);
        const auto pair = (a | b) == 0;
        uint64_t any[2];
        std::memcpy(any, &pair, 16);
        if (any[0] | any[1])
            for (int k = 0;; ++k)
                if (pair[k])
                    return s + size_t(k);
    }
    for (; s <= top; ++s)
        if (base[s] == 0 && base[s + 1] == 0)
            return s;
    return SIZE_MAX;
}

}  // namespace

bool RecordingReader::FindHeld(size_t from, size_t top, StartCodeTest test, size_t* at) const
{
    const uint8_t* base = Data();
    for (size_t s = from; s <= top;) {
        const size_t c = FindZeroPair(base, s, top);
        if (c == SIZE_MAX)
            return false;
        if (base[c + 2] == 1 && test(base + c)) {
            *at = c;
            return true;
        }
        s = c + 1;
    }
    return false;
}

RecordingReader::Scan RecordingReader::FindStartCode(size_t from, size_t last, StartCodeTest test, size_t* at)
{
    size_t s = from;
    for (;;) {
        const size_t avail = Available();
        if (avail >= 4 && s <= avail - 4) {
            const size_t top = std::min(last, avail - 4);
            if (s <= top && FindHeld(s, top, test, at))
                return Scan::Found;
            s = std::max(s, top + 1);
        }
        if (s > last)
            return Scan::TooFar;
        if (!More())
            return Scan::FileEnd;
    }
}

bool RecordingReader::SkipToStartCode(StartCodeTest test)
{
    for (;;) {
        const size_t avail = Available();
        size_t at = 0;
        if (avail >= 4 && FindHeld(0, avail - 4, test, &at)) {
            Consume(at);
            return true;
        }
        if (avail > 3)
            Consume(avail - 3);  // a start code may begin in the last three bytes
        if (!More()) {
            Consume(Available());
            return false;
        }
    }
}

namespace {

constexpr uint8_t kMarkerSps[5] = {0, 0, 0, 1, 0x67};
constexpr uint8_t kMarkerStamp[5] = {0, 0, 0, 1, 0x26};
constexpr uint8_t kTypeSps = 0x67, kTypeIdr = 0x65, kTypeStamp = 0x26, kTypeP = 0x41;

bool Is(const uint8_t* p, const uint8_t (&marker)[5]) { return std::memcmp(p, marker, 5) == 0; }

// A PES packet begins 00 00 01 with a stream id above the pack header's.
bool IsPesStartCode(const uint8_t* code) { return code[3] > 0xBA; }

// The H.264 markers are 00 00 00 01 and a type: a start code with one more zero before it.
bool IsMarker(const uint8_t* code)
{
    const uint8_t t = code[3];
    return code[-1] == 0 && (t == kTypeSps || t == kTypeIdr || t == kTypeStamp || t == kTypeP);
}
bool IsStampOrSps(const uint8_t* code) { return code[-1] == 0 && (code[3] == kTypeStamp || code[3] == kTypeSps); }

}  // namespace

int PesToAviConverter::ReadPesPacket(RecordingReader& recording, MediaPacket* packet)
{
    *packet = MediaPacket{};
    // Bytes before the start code, pack headers among them, are dropped.
    if (!recording.SkipToStartCode(IsPesStartCode))
        return 0;
    size_t length = recording.Want(6);  // fewer only at the end of the file
    if (length >= 6) {
        const uint8_t* d = recording.Data();
        const size_t field = (size_t(d[4]) << 8) | d[5];  // be16
        if (field != 0) {
            // A packet cut short by the end of the file keeps only what is there.
            length = std::min(recording.Want(6 + field), 6 + field);
        } else {
            // No length: the packet runs to the next start code at byte 33 or later.
            size_t at = 0;
            switch (recording.FindStartCode(33, limits.unitBytes, IsPesStartCode, &at)) {
            case RecordingReader::Scan::Found: length = at; break;
            case RecordingReader::Scan::FileEnd: length = recording.Available(); break;
            case RecordingReader::Scan::TooFar: length = SIZE_MAX; break;
            }
            if (length > limits.unitBytes) {
                Trace("pes packet at %lld longer than %zu bytes\n", (long long)recording.Offset(), limits.unitBytes);
                recording.SetTooLarge();
                return 0;
            }
        }
    }
    packet->data = recording.Data();
    packet->length = int(length);
    recording.Consume(length);
    return 1;
}

int PesToAviConverter::DetectH264(RecordingReader& recording)
{
    return recording.Want(5) >= 5 && Is(recording.Data(), kMarkerSps) ? kCodecH264 : 0;
}

int64_t PesToAviConverter::GetFileLength(RecordingReader& recording)
{
    recording.Rewind();
    return recording.FileLength();
}

int PesToAviConverter::ReadH264Unit(RecordingReader& recording, MediaPacket* unit)
{
    *unit = MediaPacket{};
    if (recording.Offset() != h264ReadPos)
        recording.Seek(h264ReadPos);
    if (recording.Want(5) < 5)
        return 0;

    // A marker at m is found as the start code at m + 1. Markers never overlap,
    // so each one found is one that a byte-by-byte walk would stop at.
    const size_t largest = limits.unitBytes;
    RecordingReader::Scan scan = RecordingReader::Scan::FileEnd;
    size_t end = 0, at = 0;
    if (Is(recording.Data(), kMarkerSps)) {
        bool stampSeen = false;
        size_t lastStamp = 0;
        // Its end shows only at the P marker behind the next frame's stamp unit.
        for (size_t i = 5;;) {
            scan = recording.FindStartCode(i + 1, largest + RecordingReader::kLookahead, IsMarker, &at);
            if (scan != RecordingReader::Scan::Found)
                break;
            const size_t m = at - 1;
            const uint8_t type = recording.Data()[at + 3];
            if (type == kTypeStamp) {
                stampSeen = true;
                lastStamp = m;
                i = m + 5;
            } else if (type == kTypeIdr) {
                stampSeen = false;
                i = m + 5;
            } else if (type == kTypeSps) {
                end = m;
                break;
            } else {
                if (!stampSeen)
                    return 0;  // a slice without its stamp ends the recording
                end = lastStamp;
                break;
            }
        }
    } else if (Is(recording.Data(), kMarkerStamp)) {
        scan = recording.FindStartCode(6, largest + 1, IsStampOrSps, &at);
        if (scan == RecordingReader::Scan::Found)
            end = at - 1;
    } else {
        return 0;
    }
    if (scan == RecordingReader::Scan::FileEnd)
        end = recording.Available();  // the unit runs to the end of the file
    if (scan == RecordingReader::Scan::TooFar || end > largest) {
        Trace("h264 unit at %lld longer than %zu bytes\n", (long long)recording.Offset(), largest);
        recording.SetTooLarge();
        return 0;
    }
    unit->data = recording.Data();
    unit->length = int(end);
    recording.Consume(end);
    h264ReadPos = recording.Offset();
    return 1;
}

int PesToAviConverter::FindPrivateNal(const uint8_t* unit, int length)
{
    for (int i = 0; i <= 100 && i <= length - 5; ++i)
        if (Is(unit + i, kMarkerStamp))
            return i + 5;
    return 0;
}

uint32_t PesToAviConverter::ReadStampMs(const uint8_t* p)
{
    const uint32_t value = (uint32_t(p[12] & 0x7F) << 25) | (uint32_t(p[13] & 0x7F) << 18) |
                           (uint32_t(p[14] & 0x7F) << 11) | (uint32_t(p[15] & 0x7F) << 4) |
                           uint32_t(p[16] & 0x0F);
    return value / 90;
}

bool PictureSizeFromCode(uint8_t code, int& width, int& height)
{
    static const int kWidths[8] = {720, 640, 352, 320, 704, 704, 224, 176};
    static const int kLines525[8] = {480, 480, 240, 240, 480, 240, 160, 112};
    static const int kLines625[8] = {576, 576, 288, 288, 576, 288, 192, 144};
    const int standard = code >> 4, size = code & 0x0F;
    if (size < 1 || size > 8 || (standard != 1 && standard != 2))
        return false;
    width = kWidths[size - 1];
    height = standard == 1 ? kLines525[size - 1] : kLines625[size - 1];
    return true;
}
