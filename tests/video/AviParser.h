// An independent reader of the AVI files under test: walks RIFF, the header
// list, the movi list and idx1, checking every size against what it holds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "RecordingBuilder.h"

// ParseAvi turns the bytes of a whole AVI file into one AviSeen, which the tests compare with
// expected values. It walks from hdrl to movi to idx1, and each part has to start where the sizes
// say the one before it ended, so a wrong size shows up as a missing id or a mismatch. The first
// violation sets AviSeen::error and ends the walk; what was read before it stays filled in. Le32,
// Le16 and Cc do the bounds checks for the header fields.
struct AviChunkSeen {
    std::string id;
    uint32_t offset = 0;  // file position of the id
    uint32_t size = 0;
    Bytes payload;
};

struct AviIndexSeen {
    std::string id;
    uint32_t flags = 0, offset = 0, size = 0;
};

struct AviStreamSeen {
    std::string strhType, strhHandler;
    // Values 0 and 1 repeat the type and handler as numbers; 5 is dwScale, 6 dwRate and 8
    // dwLength.
    std::vector<uint32_t> strh;  // the twelve u32 values
    int16_t frame[4] = {};
    Bytes strf;
};

struct AviSeen {
    std::string error;  // empty when the file is well formed
    uint32_t riffSize = 0, hdrlSize = 0, moviSize = 0, idx1Size = 0;
    uint32_t hdrlOffset = 0, moviOffset = 0;  // file positions of the LIST ids
    std::vector<uint32_t> avih;
    std::vector<AviStreamSeen> streams;
    std::vector<uint32_t> strlSizes;
    std::vector<AviChunkSeen> chunks;
    // Zero bytes between the last chunk with its pad and the end of the movi list.
    size_t moviTrailingZeros = 0;
    std::vector<AviIndexSeen> index;
};

// Little-endian read that gives 0 instead of reading past the end, so a cut file fails on a
// comparison and not on the access. Widening each byte first keeps the shift by 24 out of signed
// int.
inline uint32_t Le32(const Bytes& b, size_t at)
{
    return at + 4 <= b.size() ? uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
                                    (uint32_t(b[at + 3]) << 24)
                              : 0;
}
inline uint16_t Le16(const Bytes& b, size_t at) { return at + 2 <= b.size() ? uint16_t(b[at] | (b[at + 1] << 8)) : 0; }
inline std::string Cc(const Bytes& b, size_t at) { return at + 4 <= b.size() ? std::string(b.begin() + at, b.begin() + at + 4) : ""; }

inline AviSeen ParseAvi(const Bytes& f)
{
    AviSeen a;
    auto fail = [&](const std::string& why) {
        if (a.error.empty())
            a.error = why;
        return a;
    };
    if (f.size() < 12 || Cc(f, 0) != "RIFF" || Cc(f, 8) != "AVI ")
        return fail("no RIFF AVI header");
    a.riffSize = Le32(f, 4);
    if (a.riffSize + 8 != f.size())
        return fail("RIFF size is not the file length - 8");
    size_t p = 12;
    // hdrl
    if (Cc(f, p) != "LIST" || Cc(f, p + 8) != "hdrl")
        return fail("no hdrl list");
    a.hdrlOffset = uint32_t(p);
    a.hdrlSize = Le32(f, p + 4);
    // A list size counts from the list type at p + 8: with p 12 and size 192 the header list ends
    // at 212.
    const size_t hdrlEnd = p + 8 + a.hdrlSize;
    size_t q = p + 12;
    if (Cc(f, q) != "avih" || Le32(f, q + 4) != 56)
        return fail("no avih of 56 bytes");
    for (int i = 0; i < 14; ++i)
        a.avih.push_back(Le32(f, q + 8 + 4 * i));
    q += 64;
    while (q < hdrlEnd) {
        if (Cc(f, q) != "LIST" || Cc(f, q + 8) != "strl")
            return fail("hdrl holds something else than strl lists");
        const uint32_t size = Le32(f, q + 4);
        a.strlSizes.push_back(size);
        size_t r = q + 12;
        AviStreamSeen s;
        if (Cc(f, r) != "strh" || Le32(f, r + 4) != 56)
            return fail("no strh of 56 bytes");
        s.strhType = Cc(f, r + 8);
        s.strhHandler = Cc(f, r + 12);
        for (int i = 0; i < 12; ++i)
            s.strh.push_back(Le32(f, r + 8 + 4 * i));
        // Twelve u32 values take 48 bytes, so the four 16-bit frame values start at r + 8 + 48.
        for (int i = 0; i < 4; ++i)
            s.frame[i] = int16_t(Le16(f, r + 56 + 2 * i));
        r += 64;
        if (Cc(f, r) != "strf")
            return fail("no strf");
        const uint32_t fs = Le32(f, r + 4);
        if (r + 8 + fs > f.size())
            return fail("strf past the end");
        s.strf.assign(f.begin() + r + 8, f.begin() + r + 8 + fs);
        r += 8 + fs;
        // A strl of 116 bytes holds 4 of type, 64 of strh and 8 + 40 of strf; bytes left over or
        // missing fail here.
        if (r != q + 8 + size)
            return fail("strl size does not match its content");
        a.streams.push_back(s);
        q = r;
    }
    if (q != hdrlEnd)
        return fail("hdrl size does not match its content");
    // movi
    p = hdrlEnd;
    if (Cc(f, p) != "LIST" || Cc(f, p + 8) != "movi")
        return fail("no movi list after hdrl");
    a.moviOffset = uint32_t(p);
    a.moviSize = Le32(f, p + 4);
    const size_t moviEnd = p + 8 + a.moviSize;
    if (moviEnd > f.size())
        return fail("movi past the end");
    q = p + 12;
    while (q + 8 <= moviEnd) {
        const std::string id = Cc(f, q);
        // Zeros in the place of an id are the filler at the end of the list, not a chunk; fewer
        // than 8 of them end the loop by its condition.
        if (id == std::string(4, '\0'))
            break;
        const uint32_t size = Le32(f, q + 4);
        if (q + 8 + size > moviEnd)
            return fail("chunk past the movi list");
        AviChunkSeen c{id, uint32_t(q), size, Bytes(f.begin() + q + 8, f.begin() + q + 8 + size)};
        q += 8 + size;
        // The pad byte is left out of the chunk's size but still has to be stepped over, or the
        // next id would be read one byte early.
        if (size & 1) {
            if (f[q] != 0)
                return fail("pad byte not zero");
            ++q;
        }
        a.chunks.push_back(std::move(c));
    }
    for (size_t z = q; z < moviEnd; ++z)
        if (f[z] != 0)
            return fail("movi ends with non-zero bytes");
    a.moviTrailingZeros = moviEnd - q;
    // idx1
    p = moviEnd;
    if (Cc(f, p) != "idx1")
        return fail("no idx1 after movi");
    a.idx1Size = Le32(f, p + 4);
    if (p + 8 + a.idx1Size != f.size() || a.idx1Size % 16)
        return fail("idx1 size does not end the file");
    for (size_t e = p + 8; e < f.size(); e += 16)
        a.index.push_back({Cc(f, e), Le32(f, e + 4), Le32(f, e + 8), Le32(f, e + 12)});
    return a;
}
