// Reading recordings: PES packets one by one, H.264 units (a key frame's group,
// or one stamp unit with its slice), the private stamp and the picture size.
#include <sys/stat.h>

#include <cstring>

#include "platform/Trace.h"
#include "video/PesToAviConverter.h"

namespace {

constexpr uint8_t kMarkerSps[5] = {0, 0, 0, 1, 0x67};
constexpr uint8_t kMarkerIdr[5] = {0, 0, 0, 1, 0x65};
constexpr uint8_t kMarkerStamp[5] = {0, 0, 0, 1, 0x26};
constexpr uint8_t kMarkerP[5] = {0, 0, 0, 1, 0x41};

bool Is(const uint8_t* p, const uint8_t (&marker)[5]) { return std::memcmp(p, marker, 5) == 0; }

// A 4-byte start code of a PES packet: 00 00 01 and a stream id above the pack header's.
bool IsPesStart(uint32_t last4) { return (last4 & 0xFFFFFF00u) == 0x00000100u && (last4 & 0xFF) > 0xBA; }

// Forward scanning of a file through one cached block, so that the per-byte
// marker comparisons of an H.264 unit do not go through the stream one by one.
// The block starts small and grows, since most units are a few kilobytes.
class FileWindow {
public:
    FileWindow(FILE* f, int64_t fileLength) : f_(f), fileLength_(fileLength) {}

    // The five bytes at pos, or null when fewer than five remain.
    const uint8_t* At5(int64_t pos)
    {
        if (pos < 0 || pos + 5 > fileLength_)
            return nullptr;
        if (pos < start_ || pos + 5 > start_ + have_) {
            start_ = pos;
            have_ = 0;
            if (fseeko(f_, pos, SEEK_SET) == 0)
                have_ = int64_t(fread(block_, 1, size_t(want_), f_));
            if (want_ < int64_t(sizeof block_))
                want_ *= 4;
            if (have_ < 5)
                return nullptr;
        }
        return block_ + (pos - start_);
    }

private:
    FILE* f_;
    int64_t fileLength_;
    int64_t start_ = 0, have_ = 0, want_ = 1024;
    uint8_t block_[65536];
};

}  // namespace

int PesToAviConverter::ReadPesPacket(FILE* recording, uint8_t* buffer, int* length)
{
    uint32_t last4 = 0xFFFFFFFFu;
    int c;
    // Bytes before the first start code, pack headers among them, are dropped.
    for (;;) {
        if ((c = getc(recording)) == EOF) {
            *length = 0;
            return 0;
        }
        last4 = (last4 << 8) | uint32_t(c);
        if (IsPesStart(last4))
            break;
    }
    buffer[0] = 0;
    buffer[1] = 0;
    buffer[2] = 1;
    buffer[3] = uint8_t(last4);
    int stored = 4;
    for (; stored < 6; ++stored) {
        if ((c = getc(recording)) == EOF) {
            *length = stored;
            return 1;
        }
        buffer[stored] = uint8_t(c);
    }
    const int lengthField = (buffer[4] << 8) | buffer[5];  // be16
    if (lengthField != 0) {
        // A packet cut short by the end of the file keeps only what is there.
        *length = 6 + int(fread(buffer + 6, 1, size_t(lengthField), recording));
        return 1;
    }

    // No length: the packet runs to the next start code at byte 33 or later.
    // Bytes past the read buffer are not kept; the packet is cut there.
    int64_t count = 6;
    last4 = 0xFFFFFFFFu;
    while ((c = getc(recording)) != EOF) {
        last4 = (last4 << 8) | uint32_t(c);
        ++count;
        if (count <= kReadBufferSize)
            buffer[count - 1] = uint8_t(c);
        if (IsPesStart(last4) && count - 4 >= 33) {
            fseeko(recording, -4, SEEK_CUR);
            count -= 4;
            break;
        }
    }
    if (count > kReadBufferSize) {
        Trace("pes packet of %lld bytes cut to %d\n", (long long)count, kReadBufferSize);
        count = kReadBufferSize;
    }
    *length = int(count);
    return 1;
}

int PesToAviConverter::DetectH264(FILE* recording)
{
    uint8_t head[5];
    if (fread(head, 1, 5, recording) == 5 && Is(head, kMarkerSps))
        return kCodecH264;
    return 0;
}

int64_t PesToAviConverter::GetFileLength(FILE* recording)
{
    rewind(recording);
    struct stat st;
    if (fstat(fileno(recording), &st) == 0 && S_ISREG(st.st_mode))
        return int64_t(st.st_size);
    int64_t n = 0;
    while (getc(recording) != EOF)
        ++n;
    rewind(recording);
    return n;
}

int PesToAviConverter::ReadH264Unit(FILE* recording, uint8_t* buffer, int* length)
{
    *length = 0;
    FileWindow window(recording, h264FileLength);
    const int64_t begin = h264ReadPos;
    const uint8_t* head = window.At5(begin);
    if (!head)
        return 0;

    int64_t end = h264FileLength;
    if (Is(head, kMarkerSps)) {
        bool stampSeen = false;
        int64_t lastStamp = 0;
        for (int64_t i = begin + 5;;) {
            const uint8_t* p = window.At5(i);
            if (!p)
                break;  // the unit runs to the end of the file
            if (Is(p, kMarkerStamp)) {
                stampSeen = true;
                lastStamp = i;
                i += 5;
            } else if (Is(p, kMarkerIdr)) {
                stampSeen = false;
                i += 5;
            } else if (Is(p, kMarkerSps)) {
                end = i;
                break;
            } else if (Is(p, kMarkerP)) {
                if (!stampSeen)
                    return 0;  // a slice without its stamp ends the recording
                end = lastStamp;
                break;
            } else {
                ++i;
            }
        }
    } else if (Is(head, kMarkerStamp)) {
        for (int64_t i = begin + 5;; ++i) {
            const uint8_t* p = window.At5(i);
            if (!p)
                break;
            if (Is(p, kMarkerStamp) || Is(p, kMarkerSps)) {
                end = i;
                break;
            }
        }
    } else {
        return 0;
    }

    int64_t want = end - begin;
    if (want > kReadBufferSize) {
        Trace("h264 unit of %lld bytes cut to %d\n", (long long)want, kReadBufferSize);
        want = kReadBufferSize;
    }
    if (fseeko(recording, begin, SEEK_SET) != 0)
        return 0;
    *length = int(fread(buffer, 1, size_t(want), recording));
    h264ReadPos = end;
    return *length > 0 ? 1 : 0;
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
