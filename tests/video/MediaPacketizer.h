// Turns real elementary streams (as ffmpeg writes them) into recordings: an
// H.264 byte stream with a stamp unit in front of every frame, or PES packets
// of MPEG-4 or Motion-JPEG frames with G.711 sound between them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "RecordingBuilder.h"

namespace media {

// The NAL units of an Annex B stream, without their start codes.
inline std::vector<Bytes> SplitNalUnits(const Bytes& s)
{
    std::vector<size_t> starts;  // first byte after each 00 00 01
    for (size_t i = 0; i + 3 <= s.size(); ++i)
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            starts.push_back(i + 3);
            i += 2;
        }
    std::vector<Bytes> nals;
    for (size_t k = 0; k < starts.size(); ++k) {
        size_t end = k + 1 < starts.size() ? starts[k + 1] - 3 : s.size();
        while (k + 1 < starts.size() && end > starts[k] && s[end - 1] == 0)
            --end;  // the zero of a four-byte start code belongs to the next unit
        nals.emplace_back(s.begin() + long(starts[k]), s.begin() + long(end));
    }
    return nals;
}

// The stamp unit as a well-formed SEI message (user data, 19 bytes of payload):
// the 7-bit stamp groups and the picture size sit inside its UUID and data,
// with high bits set so that no emulation prevention byte is needed.
inline Bytes StampUnit(uint32_t ms, int width, int height)
{
    const uint32_t v = ms * 90;
    Bytes b = {0, 0, 0, 1, 0x26, 0x05, 19};
    for (int i = 2; i < 12; ++i)
        b.push_back(uint8_t(0xA0 + i));
    b.push_back(uint8_t(0x80 | ((v >> 25) & 0x7F)));
    b.push_back(uint8_t(0x80 | ((v >> 18) & 0x7F)));
    b.push_back(uint8_t(0x80 | ((v >> 11) & 0x7F)));
    b.push_back(uint8_t(0x80 | ((v >> 4) & 0x7F)));
    b.push_back(uint8_t(0x80 | (v & 0x0F)));
    b.push_back(uint8_t(0x80 | ((width >> 8) & 0x7F)));
    b.push_back(uint8_t(width));
    b.push_back(uint8_t(0x80 | ((height >> 8) & 0x7F)));
    b.push_back(uint8_t(height));
    b.push_back(0x80);  // rbsp trailing bits
    return b;
}

// One access unit of an H.264 stream, every unit with a four-byte start code:
// its parameter sets (a key frame's SPS and PPS), then the rest (SEI, slice).
struct H264AccessUnit {
    Bytes parameterSets, rest;
};

// Needs one slice per frame, IDR (0x65) and P (0x41) slices only.
inline std::vector<H264AccessUnit> H264Frames(const Bytes& annexB)
{
    std::vector<H264AccessUnit> frames;
    H264AccessUnit f;
    for (const Bytes& nal : SplitNalUnits(annexB)) {
        if (nal.empty())
            continue;
        Bytes coded = {0, 0, 0, 1};
        Append(coded, nal);
        const int type = nal[0] & 0x1F;
        Append(type == 7 || type == 8 ? f.parameterSets : f.rest, coded);
        if (type == 1 || type == 5) {
            frames.push_back(std::move(f));
            f = H264AccessUnit{};
        }
    }
    return frames;
}

// The access units of any H.264 stream (slices of a picture behind the first,
// B-frames): one begins where a picture does, at an SEI, parameter set or
// delimiter behind a slice, or at a slice of macroblock 0.
inline std::vector<H264AccessUnit> H264AccessUnits(const Bytes& annexB)
{
    std::vector<H264AccessUnit> units;
    H264AccessUnit f;
    bool slice = false;
    for (const Bytes& nal : SplitNalUnits(annexB)) {
        if (nal.empty())
            continue;
        const int type = nal[0] & 0x1F;
        const bool isSlice = type == 1 || type == 5;
        if (slice && ((isSlice && nal.size() > 1 && (nal[1] & 0x80)) || (type >= 6 && type <= 9))) {
            units.push_back(std::move(f));
            f = H264AccessUnit{};
            slice = false;
        }
        Bytes coded = {0, 0, 0, 1};
        Append(coded, nal);
        Append((type == 7 || type == 8) && f.rest.empty() ? f.parameterSets : f.rest, coded);
        slice = slice || isSlice;
    }
    if (slice)
        units.push_back(std::move(f));
    return units;
}

// An H.264 recording of the frames, stamped frameMs apart: the stamp unit
// follows the parameter sets, as the recorders write it. `stream`, when given,
// receives the same frames without their stamp units.
inline Bytes H264Recording(const std::vector<H264AccessUnit>& frames, uint32_t firstMs, double frameMs, int width,
                           int height, Bytes* stream = nullptr)
{
    Bytes out;
    for (size_t i = 0; i < frames.size(); ++i) {
        Append(out, frames[i].parameterSets);
        Append(out, StampUnit(firstMs + uint32_t(double(i) * frameMs), width, height));
        Append(out, frames[i].rest);
        if (stream) {
            Append(*stream, frames[i].parameterSets);
            Append(*stream, frames[i].rest);
        }
    }
    return out;
}

// The frames of an MPEG-4 part 2 stream: each VOP with the headers before it.
// A key frame's data begins at its video object start code (00 00 01 00), as
// the recorders write it; the visual object sequence headers before it go.
inline std::vector<Bytes> Mpeg4Frames(const Bytes& s)
{
    std::vector<Bytes> frames;
    size_t begin = 0;
    for (size_t i = 0; i + 4 <= s.size(); ++i) {
        if (!(s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1 && s[i + 3] == 0xB6))
            continue;
        size_t next = i + 4;
        while (next + 4 <= s.size() && !(s[next] == 0 && s[next + 1] == 0 && s[next + 2] == 1 &&
                                          (s[next + 3] == 0xB6 || s[next + 3] == 0xB0 || s[next + 3] <= 0x1F)))
            ++next;
        if (next + 4 > s.size())
            next = s.size();
        size_t from = begin;
        for (size_t j = begin; j + 4 <= i; ++j)
            if (s[j] == 0 && s[j + 1] == 0 && s[j + 2] == 1 && s[j + 3] <= 0x1F) {
                from = j;
                break;
            }
        frames.emplace_back(s.begin() + long(from), s.begin() + long(next));
        begin = next;
        i = next - 1;
    }
    return frames;
}

// The pictures of a Motion-JPEG stream (concatenated JPEG files).
inline std::vector<Bytes> JpegFrames(const Bytes& s)
{
    std::vector<Bytes> frames;
    size_t begin = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == 0xFF && s[i + 1] == 0xD9) {
            frames.emplace_back(s.begin() + long(begin), s.begin() + long(i) + 2);
            begin = i + 2;
            ++i;
        }
    return frames;
}

// A video packet whose length field is 0: it runs to the next start code.
inline Bytes PesVideoOpen(uint32_t stampSeconds, uint8_t sizeCode, const Bytes& frame, uint8_t id = 0xE0)
{
    Bytes p = PesVideo(stampSeconds, sizeCode, frame, id);
    p[4] = p[5] = 0;
    return p;
}

struct PesLayout {
    uint8_t videoId = 0xE0;  // 0xD0 for Motion-JPEG
    uint8_t sizeCode = 0x13;
    uint32_t firstSecond = 100;
    double fps = 25;
    size_t soundPerFrame = 320;  // bytes of mu-law sound behind each frame
    bool openVideo = false;      // every video packet with length field 0
    size_t jumpFrom = SIZE_MAX;  // the stamps of this frame and those behind it
    uint32_t jumpSeconds = 0;    // are this much later
};

// Video packets (stamped in whole seconds) with the sound in audio packets
// between them. A frame that does not fit a length field always goes open.
inline Bytes PesRecording(const std::vector<Bytes>& frames, const Bytes& sound, const PesLayout& l)
{
    Bytes out;
    size_t soundAt = 0;
    for (size_t i = 0; i < frames.size() || soundAt < sound.size(); ++i) {
        if (i < frames.size()) {
            const uint32_t stamp = l.firstSecond + uint32_t(double(i) / l.fps) + (i >= l.jumpFrom ? l.jumpSeconds : 0);
            const bool open = l.openVideo || frames[i].size() + 35 > 0xFFFF;
            Append(out, open ? PesVideoOpen(stamp, l.sizeCode, frames[i], l.videoId)
                             : PesVideo(stamp, l.sizeCode, frames[i], l.videoId));
        }
        if (soundAt < sound.size()) {
            const size_t n = std::min(l.soundPerFrame, sound.size() - soundAt);
            Append(out, PesAudio(Bytes(sound.begin() + long(soundAt), sound.begin() + long(soundAt + n))));
            soundAt += n;
        }
    }
    return out;
}

// Where the video packet of frame n begins in a PesRecording.
inline size_t FindVideoPacket(const Bytes& recording, size_t n)
{
    size_t seen = 0;
    for (size_t i = 0; i + 4 <= recording.size(); ++i) {
        if (!(recording[i] == 0 && recording[i + 1] == 0 && recording[i + 2] == 1))
            continue;
        const uint8_t id = recording[i + 3];
        if (id <= 0xBA)
            continue;  // a start code inside a frame
        if (((id >> 4) == 0xE || (id >> 4) == 0xD) && seen++ == n)
            return i;
        const size_t field = (size_t(recording[i + 4]) << 8) | recording[i + 5];
        if (field)
            i += 5 + field;  // past its data, which may hold such bytes
    }
    return recording.size();
}

inline Bytes Concat(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        Append(out, p);
    return out;
}

}  // namespace media
