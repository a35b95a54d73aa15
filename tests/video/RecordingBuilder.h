// Builds test recordings byte by byte from the recording formats: PES packets
// (video with its stamp and size code, mu-law audio) and H.264 units with
// their private stamp units.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& to, const Bytes& b) { to.insert(to.end(), b.begin(), b.end()); }

// A video packet: 9 header bytes, 32 bytes of header data (stamp at 32..35,
// size code at 40), then the frame data from byte 41.
inline Bytes PesVideo(uint32_t stampSeconds, uint8_t sizeCode, const Bytes& frame, uint8_t id = 0xE0)
{
    Bytes p = {0, 0, 1, id, 0, 0, 0x81, 0x80, 32};
    p.resize(41, 0);
    p[32] = uint8_t(stampSeconds >> 24);
    p[33] = uint8_t(stampSeconds >> 16);
    p[34] = uint8_t(stampSeconds >> 8);
    p[35] = uint8_t(stampSeconds);
    p[40] = sizeCode;
    Append(p, frame);
    const size_t field = p.size() - 6;
    p[4] = uint8_t(field >> 8);
    p[5] = uint8_t(field);
    return p;
}

// An audio packet: 32 header bytes, then the sound; length field = 26 + sound.
inline Bytes PesAudio(const Bytes& sound, uint8_t id = 0xC0)
{
    Bytes p = {0, 0, 1, id, 0, 0, 0x81, 0x80, 23};
    p.resize(32, 0x5A);
    Append(p, sound);
    const size_t field = p.size() - 6;
    p[4] = uint8_t(field >> 8);
    p[5] = uint8_t(field);
    return p;
}

// A pack header (14 bytes) as recorders put between packets.
inline Bytes PackHeader() { return {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0, 3, 0xF8}; }

// An MPEG-4 frame: a key frame begins 00 00 01 00, another 00 00 01 B6.
inline Bytes Mpeg4Frame(bool key, size_t size)
{
    Bytes f = {0, 0, 1, uint8_t(key ? 0x00 : 0xB6)};
    while (f.size() < size)
        f.push_back(uint8_t(0x20 + f.size() % 64));
    return f;
}

inline Bytes Sound(size_t n, uint8_t v = 0xFF) { return Bytes(n, v); }

// H.264 units; filler bytes never form a marker.
inline Bytes Nal(uint8_t type, size_t body)
{
    Bytes b = {0, 0, 0, 1, type};
    for (size_t i = 0; i < body; ++i)
        b.push_back(uint8_t(0x11 + i % 7));
    return b;
}

inline Bytes StampNal(uint32_t ms, int width, int height)
{
    const uint32_t v = ms * 90;
    Bytes b = {0, 0, 0, 1, 0x26};
    b.resize(5 + 12, 0x33);
    b.push_back(uint8_t((v >> 25) & 0x7F));
    b.push_back(uint8_t((v >> 18) & 0x7F));
    b.push_back(uint8_t((v >> 11) & 0x7F));
    b.push_back(uint8_t((v >> 4) & 0x7F));
    b.push_back(uint8_t(v & 0x0F));
    b.push_back(uint8_t((width >> 8) & 0x7F));
    b.push_back(uint8_t(width));
    b.push_back(uint8_t((height >> 8) & 0x7F));
    b.push_back(uint8_t(height));
    return b;
}

// SPS, PPS, stamp, IDR: one key frame's group.
inline Bytes H264KeyGroup(uint32_t ms, int width = 640, int height = 480, size_t idr = 60)
{
    Bytes b = Nal(0x67, 10);
    Append(b, Nal(0x68, 4));
    Append(b, StampNal(ms, width, height));
    Append(b, Nal(0x65, idr));
    return b;
}

inline Bytes H264Frame(uint32_t ms, size_t slice = 30, int width = 640, int height = 480)
{
    Bytes b = StampNal(ms, width, height);
    Append(b, Nal(0x41, slice));
    return b;
}

inline void WriteFile(const std::string& path, const Bytes& b)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    if (!b.empty())
        fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

inline Bytes ReadFile(const std::string& path)
{
    Bytes b;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return b;
    int c;
    while ((c = getc(f)) != EOF)
        b.push_back(uint8_t(c));
    fclose(f);
    return b;
}

// Bytes this process has read from files so far; -1 when the kernel does not say.
inline int64_t BytesRead()
{
    FILE* f = fopen("/proc/self/io", "r");
    long long n = -1;
    if (f) {
        if (fscanf(f, "rchar: %lld", &n) != 1)
            n = -1;
        fclose(f);
    }
    return n;
}
