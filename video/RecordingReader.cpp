// Reading recordings: PES packets one by one, H.264 units (a key frame's group,
// or one stamp unit with its slice), the private stamp and the picture size.
// Everything goes through one RecordingReader block; start codes are found
// by scanning it in memory, so every byte of a pass is read from the file once.
#include "video/RecordingReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
    startLength_ = FileLength();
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
        const int64_t end = blockOffset_ + int64_t(held_);
        if (!failed_ && (endSeen_ < 0 || end < endSeen_))
            endSeen_ = end;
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

// How many of the n bytes at p are zeros before the first other one; runs of
// zeros are passed at the speed of memory.
size_t ZeroRunLength(const uint8_t* p, size_t n)
{
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        uint64_t w[8];
        std::memcpy(w, p + i, 64);
        if ((w[0] | w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7]) != 0)
            break;
    }
    while (i < n && p[i] == 0)
        ++i;
    return i;
}

}  // namespace

RecordingReader::Held RecordingReader::FindHeld(size_t from, size_t top, StartCodeTest test, size_t zeroRun,
                                                size_t* at) const
{
    const uint8_t* base = Data();
    const size_t avail = Available();
    for (size_t s = from; s <= top;) {
        const size_t c = FindZeroPair(base, s, top);
        if (c == SIZE_MAX)
            return Held::None;
        const size_t r = c + 2 + ZeroRunLength(base + c + 2, avail - c - 2);  // the run's end
        if (zeroRun && (r - c >= zeroRun || r == avail)) {
            *at = c;
            return r - c >= zeroRun || atEnd_ ? Held::Zeros : Held::More;
        }
        // Of a run of zeros only the last two can begin a start code.
        const size_t k = r - 2;
        if (k > top)
            return Held::None;
        if (base[r] == 1 && test(base + k)) {
            *at = k;
            return Held::Found;
        }
        s = r;
    }
    return Held::None;
}

RecordingReader::Scan RecordingReader::FindStartCode(size_t from, size_t last, StartCodeTest test, size_t* at,
                                                     size_t zeroRun)
{
    size_t s = from;
    for (;;) {
        const size_t avail = Available();
        if (avail >= 4 && s <= avail - 4) {
            const size_t top = std::min(last, avail - 4);
            if (s <= top) {
                switch (FindHeld(s, top, test, zeroRun, at)) {
                case Held::Found: return Scan::Found;
                case Held::Zeros: return Scan::Zeros;
                case Held::More: s = *at; break;  // the run goes on past what is held
                case Held::None: s = top + 1; break;
                }
            }
        }
        if (s > last)
            return Scan::TooFar;
        if (!More()) {
            // What is held now is all there is: a run up to here ends at the end of the file.
            if (zeroRun && avail >= 4 && s <= avail - 4 && FindHeld(s, std::min(last, avail - 4), test, zeroRun, at) ==
                                                                   Held::Zeros)
                return Scan::Zeros;
            return Scan::FileEnd;
        }
    }
}

bool RecordingReader::SkipToStartCode(StartCodeTest test, size_t from, size_t lead)
{
    for (;;) {
        const size_t avail = Available();
        size_t at = 0;
        if (avail >= 4 && from <= avail - 4 && FindHeld(from, avail - 4, test, 0, &at) == Held::Found) {
            Consume(at - std::min(lead, at));
            return true;
        }
        // A start code may begin in the last three bytes, and a test may read the byte before it.
        if (avail > 4) {
            const size_t drop = avail - 4;
            Consume(drop);
            from = from > drop ? from - drop : 1;
        }
        if (Available() == 4 && ZeroRunLength(Data(), 4) == 4) {
            SkipZeros(4);
            if (Available() > 4)
                continue;  // what follows the zeros
        }
        if (!More()) {
            Consume(Available());
            return false;
        }
    }
}

void RecordingReader::SkipZeros(size_t keep)
{
    const int64_t start = Offset();
    // Zeros up to the end of the file, as an earlier pass found: not read again.
    if (zerosToEnd_ >= 0 && start >= zerosToEnd_ && start < FileLength() - int64_t(keep))
        Seek(FileLength() - int64_t(keep));
    for (;;) {
        const size_t avail = Available();
        const size_t run = ZeroRunLength(Data(), avail);
        if (run < avail) {
            Consume(run > keep ? run - keep : 0);
            return;
        }
        // Everything held is zeros; a hole behind it is zeros too, unread.
        const int64_t next = blockOffset_ + int64_t(held_);
        const int64_t data = DataFrom(next);
        if (data > next + int64_t(keep)) {
            Seek(data - int64_t(keep));
            continue;
        }
        if (avail > keep)
            Consume(avail - keep);
        if (!More()) {
            if (!failed_ && (zerosToEnd_ < 0 || start < zerosToEnd_))
                zerosToEnd_ = start;
            return;
        }
    }
}

// The first offset from `offset` on that the file system holds data for; the
// bytes before it are a hole. Without such knowledge, `offset` itself. The
// stream's own position is left as it was.
int64_t RecordingReader::DataFrom(int64_t offset) const
{
    const int fd = fileno(file_);
    const off_t here = lseek(fd, 0, SEEK_CUR);
    if (here < 0)
        return offset;
    off_t data = lseek(fd, off_t(offset), SEEK_DATA);
    if (data < 0)
        data = errno == ENXIO ? off_t(std::max(FileLength(), offset)) : off_t(offset);
    lseek(fd, here, SEEK_SET);
    return std::max(int64_t(data), offset);
}

namespace {

constexpr uint8_t kMarkerSps[5] = {0, 0, 0, 1, 0x67};
constexpr uint8_t kMarkerStamp[5] = {0, 0, 0, 1, 0x26};
constexpr uint8_t kTypeSps = 0x67, kTypePps = 0x68, kTypeStamp = 0x26;

bool Is(const uint8_t* p, const uint8_t (&marker)[5]) { return std::memcmp(p, marker, 5) == 0; }

// What a NAL unit behind a four-byte start code is to the unit reader. A slice
// is one of any nal_ref_idc (encoders differ): non-IDR (type 1) or IDR (5).
enum class NalKind { ParameterSet, Stamp, Slice, Other };
NalKind KindOf(uint8_t header)
{
    if (header == kTypeSps || header == kTypePps)
        return NalKind::ParameterSet;
    if (header == kTypeStamp)
        return NalKind::Stamp;
    const int type = header & 0x1F;
    return (header & 0x80) == 0 && (type == 1 || type == 5) ? NalKind::Slice : NalKind::Other;
}

// Whether a slice NAL unit begins in the n bytes at p, behind a start code of three bytes or four.
bool HoldsSlice(const uint8_t* p, size_t n)
{
    for (size_t i = 0; i + 4 <= n; ++i)
        if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1 && KindOf(p[i + 3]) == NalKind::Slice)
            return true;
    return false;
}

// A PES packet begins 00 00 01 with a stream id above the pack header's.
bool IsPesStartCode(const uint8_t* code) { return code[3] > 0xBA; }

bool IsVideoStream(uint8_t id) { return (id >> 4) == 0xE || (id >> 4) == 0xD; }

// The streams whose packets have the optional PES header (flags, header length).
bool HasPesHeader(uint8_t id)
{
    return id != 0xBC && id != 0xBE && id != 0xBF && id != 0xF0 && id != 0xF1 && id != 0xF2 && id != 0xF8 &&
           id != 0xFF;
}

// Up to n bytes from offset `at` behind the cursor, where the file has them.
size_t Ahead(RecordingReader& r, size_t at, size_t n)
{
    const size_t avail = r.Want(at + n);
    return avail > at ? std::min(n, avail - at) : 0;
}

// Whether zeros begin at `at` that run on for a tail's length or to the end of the file.
bool ZeroTailAt(RecordingReader& r, size_t at)
{
    size_t found = 0;
    return r.FindStartCode(at, at, IsPesStartCode, &found, RecordingReader::kZeroRun) ==
               RecordingReader::Scan::Zeros &&
           found == at;
}

// Whether the start code at `at`, inside a packet whose length field is 0,
// begins the packet that follows it: one of a stream that the recording uses,
// with the fixed bits of its header and a header length that fits. Pictures
// (Motion-JPEG above all) hold such byte patterns too. A packet with a length
// is believed where the next packet (or a pack header), a tail of zeros or the
// end of the file stands where its length ends; one of length 0 only carries
// video, of a stream met before, with the stamp and the size code in its
// header. A pack header in between stays in the packet, as it always has.
bool EndsOpenPacket(RecordingReader& r, size_t at)
{
    const uint8_t id = r.Data()[at + 3];
    const bool met = r.StreamMet(id);
    size_t n = Ahead(r, at, 9);
    const uint8_t* p = r.Data() + at;
    if (n < 9)
        return met;  // the file ends in its header
    const size_t field = (size_t(p[4]) << 8) | p[5];  // be16
    if (HasPesHeader(id)) {
        if ((p[6] & 0xC0) != 0x80 || (p[7] & 0xC0) == 0x40)
            return false;
        if (field != 0 && 3 + size_t(p[8]) > field)
            return false;
    }
    if (field == 0)
        return met && IsVideoStream(id) && HasPesHeader(id) && 9 + size_t(p[8]) > 40;
    const size_t end = 6 + field;
    n = Ahead(r, at, end + 4);
    p = r.Data() + at;
    if (n == end)
        return true;  // the file ends where its length ends
    if (n < end + 4)
        return met;  // cut short by the end of the file
    const uint8_t* q = p + end;
    if (q[0] == 0 && q[1] == 0 && q[2] == 1 && q[3] >= 0xBA)
        return met || q[3] == 0xBA || r.StreamMet(q[3]);
    return met && q[0] == 0 && q[1] == 0 && q[2] == 0 && q[3] == 0 && ZeroTailAt(r, at + end);
}

// The H.264 markers are 00 00 00 01 and a header: a start code with one more zero before it.
bool IsMarker(const uint8_t* code) { return code[-1] == 0 && KindOf(code[3]) != NalKind::Other; }
bool IsSps(const uint8_t* code) { return code[-1] == 0 && code[3] == kTypeSps; }

}  // namespace

int PesToAviConverter::ReadPesPacket(RecordingReader& recording, MediaPacket* packet)
{
    *packet = MediaPacket{};
    // Bytes before the start code, pack headers and zeros among them, are dropped.
    if (!recording.SkipToStartCode(IsPesStartCode))
        return 0;
    size_t length = recording.Want(6);  // fewer only at the end of the file
    bool cutShort = length < 6;
    if (length >= 4)
        recording.MeetStream(recording.Data()[3]);
    if (length >= 6) {
        const uint8_t* d = recording.Data();
        const size_t field = (size_t(d[4]) << 8) | d[5];  // be16
        if (field != 0) {
            // A packet cut short by the end of the file is handed out with what
            // is there, and marked.
            length = std::min(recording.Want(6 + field), 6 + field);
            cutShort = length < 6 + field;
        } else {
            // No length: the packet runs to what follows it at byte 33 or later,
            // or to zeros that belong to no packet.
            for (size_t from = 33;;) {
                size_t at = 0;
                const RecordingReader::Scan scan =
                    recording.FindStartCode(from, limits.unitBytes, IsPesStartCode, &at, RecordingReader::kZeroRun);
                if (scan == RecordingReader::Scan::Found && !EndsOpenPacket(recording, at)) {
                    from = at + 1;
                    continue;
                }
                length = scan == RecordingReader::Scan::FileEnd ? recording.Available()
                         : scan == RecordingReader::Scan::TooFar ? SIZE_MAX
                                                                 : at;
                // Running to the end of the file is how the last one ends, unless
                // the end comes before its header does.
                const uint8_t* p = recording.Data();
                cutShort = scan == RecordingReader::Scan::FileEnd &&
                           (recording.Shrunk() || (HasPesHeader(p[3]) && (length < 9 || length < 9 + size_t(p[8]))));
                break;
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
    packet->cutShort = cutShort;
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

    // A marker at m is found as the start code at m + 1. Markers never overlap,
    // so each one found is one that a byte-by-byte walk would stop at.
    using Scan = RecordingReader::Scan;
    const size_t largest = limits.unitBytes;
    for (;;) {
        // Zeros between units (a preallocated tail, a hole) belong to none.
        if (recording.Want(5) >= 4 && ZeroRunLength(recording.Data(), 4) == 4)
            recording.SkipZeros(3);
        h264ReadPos = recording.Offset();
        if (recording.Want(5) < 5)
            return 0;

        const uint8_t* d = recording.Data();
        if (!(d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 1) || KindOf(d[4]) == NalKind::Other) {
            // Not where a unit begins (behind a hole or a torn write): on at the next key unit.
            Trace("h264 data at %lld is no unit; reading goes on at the next key unit\n",
                  (long long)recording.Offset());
            recording.SkipToStartCode(IsSps, 1, 1);
            continue;
        }
        // A unit is one picture with what comes before it: its parameter sets,
        // its stamp unit, then its slices. What begins the next picture ends it:
        // parameter sets or a stamp unit behind a picture or a stamp unit, or
        // behind a picture a slice that cannot belong to it (macroblock 0, so the
        // first bit behind its header is a 1; or IDR where it is not, or of
        // reference where it is not). So a picture whose stamp unit is missing
        // still comes alone.
        const NalKind first = KindOf(d[4]);
        bool stamped = first == NalKind::Stamp;
        int slice = first == NalKind::Slice ? d[4] : -1;  // the header of the picture's last slice
        size_t stampAt = stamped ? 0 : SIZE_MAX;
        Scan scan = Scan::FileEnd;
        size_t end = 0, at = 0;
        for (size_t from = 6;;) {
            scan = recording.FindStartCode(from, largest + 1, IsMarker, &at, RecordingReader::kZeroRun);
            end = at - 1;
            if (scan != Scan::Found)
                break;
            const uint8_t header = recording.Data()[at + 3];
            const NalKind kind = KindOf(header);
            bool next = slice >= 0 || stamped;
            if (kind == NalKind::Slice) {
                const bool idr = (header & 0x1F) == 5, reference = (header & 0x60) != 0;
                next = slice >= 0 && (idr != ((slice & 0x1F) == 5) || reference != ((slice & 0x60) != 0) ||
                                      (Ahead(recording, at, 5) == 5 && (recording.Data()[at + 4] & 0x80)));
                slice = header;
            } else if (kind == NalKind::Stamp && !next) {
                stamped = true;
                stampAt = end;
            }
            if (next)
                break;
            from = at + 1;
        }
        if (scan == Scan::Zeros)
            end = at;  // the unit ends where the zeros begin
        if (scan == Scan::FileEnd)
            end = recording.Available();  // the unit runs to the end of the file
        if (scan == Scan::TooFar || end > largest) {
            Trace("h264 unit at %lld longer than %zu bytes\n", (long long)recording.Offset(), largest);
            recording.SetTooLarge();
            return 0;
        }
        // Zero bytes behind the unit (trailing zero bytes) are not part of it;
        // nor is a start code that the end of the data cut from its unit.
        const uint8_t* u = recording.Data();
        auto dropZeros = [&] {
            while (end > 5 && u[end - 1] == 0)
                --end;
        };
        dropZeros();
        const bool lastBefore = scan == Scan::FileEnd || scan == Scan::Zeros;
        if (lastBefore && end >= 8 && u[end - 3] == 0 && u[end - 2] == 0 && u[end - 1] == 1) {
            end -= 3;
            dropZeros();
        }
        // The end cut it short where its stamp unit lacks its fields, where no
        // slice follows, or where the file has shrunk (a slice cut inside its
        // data cannot be told otherwise).
        unit->cutShort = (scan == Scan::FileEnd && recording.Shrunk()) ||
                         (lastBefore && ((stamped && stampAt + 5 + 21 > end) || !HoldsSlice(u, end)));
        unit->data = u;
        unit->length = int(end);
        recording.Consume(end);
        h264ReadPos = recording.Offset();
        return 1;
    }
}

int PesToAviConverter::FindPrivateNal(const uint8_t* unit, int length)
{
    for (int i = 0; i <= 100 && i <= length - 5; ++i)
        if (Is(unit + i, kMarkerStamp))
            return i + 5;
    return 0;
}

uint32_t PesToAviConverter::ReadStampValue(const uint8_t* p)
{
    return (uint32_t(p[12] & 0x7F) << 25) | (uint32_t(p[13] & 0x7F) << 18) | (uint32_t(p[14] & 0x7F) << 11) |
           (uint32_t(p[15] & 0x7F) << 4) | uint32_t(p[16] & 0x0F);
}

uint32_t PesToAviConverter::ReadStampMs(const uint8_t* p) { return ReadStampValue(p) / 90; }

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
