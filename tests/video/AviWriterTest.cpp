// The AVI files as written: layout offsets, header values, chunks, pads, the
// end of the movi list and the index, read back by an independent parser.
#include <gtest/gtest.h>

#include "AviParser.h"
#include "RecordingBuilder.h"
#include "TempDir.h"
#include "video/PesToAviConverter.h"

namespace {

// Builds small recordings in memory, converts them with PesToAviConverter and checks the AVI both
// as ParseAvi reads it and as raw bytes at fixed positions. Convert makes the round trip through a
// temporary directory and hands back the result, messages, file bytes and parsed form in one
// Converted. The tests check avi.error before the parsed fields, since those are complete only
// when it is empty. The last test leaves ConvertFile out and drives Process step by step.
struct Converted {
    int result = 0;
    std::vector<std::string> messages;
    Bytes file;
    AviSeen avi;
};

// The file is read into memory before dir goes out of scope, so the caller needs nothing on disk.
// The handler refers to out, which therefore has to outlive the conversion.
Converted Convert(const Bytes& recording, int wantVideo = 1, int wantAudio = 1)
{
    TempDir dir;
    WriteFile(dir / "cam1.pes", recording);
    PesToAviConverter c;
    Converted out;
    c.SetMessageHandler([&](const std::string& text, const std::string&) { out.messages.push_back(text); });
    c.SetMediaTypes(wantVideo, wantAudio);
    out.result = c.ConvertFile(dir / "cam1.pes");
    out.file = ReadFile(dir / "cam1.avi");
    out.avi = ParseAvi(out.file);
    return out;
}

// Every chunk has its index entry: id, offset from the "movi" type, size.
void ExpectIndexMatchesChunks(const AviSeen& a)
{
    // The fatal check returns from this helper only, but it keeps the loop from reading index
    // entries that do not exist.
    ASSERT_EQ(a.index.size(), a.chunks.size());
    for (size_t i = 0; i < a.chunks.size(); ++i) {
        EXPECT_EQ(a.index[i].id, a.chunks[i].id) << i;
        // Offsets count from the list type at moviOffset + 8, so the first chunk, 12 bytes into
        // the list, has offset 4.
        EXPECT_EQ(a.index[i].offset, a.chunks[i].offset - (a.moviOffset + 8)) << i;
        EXPECT_EQ(a.index[i].size, a.chunks[i].size) << i;
    }
}

// `frames` frames evenly over `seconds` seconds from `firstStamp` on, stamped in whole seconds.
Bytes VideoRecording(int frames, uint32_t firstStamp, uint32_t seconds, uint8_t sizeCode = 0x23)
{
    Bytes file;
    for (int i = 0; i < frames; ++i) {
        // Integer division drops the fraction: 900 frames over 30 seconds from 100 give 30 frames
        // each to the stamps 100 to 129.
        const uint32_t stamp = firstStamp + uint32_t(int64_t(i) * seconds / frames);
        Append(file, PackHeader());
        Append(file, PesVideo(stamp, sizeCode, Mpeg4Frame(i % 30 == 0, 40 + i % 5)));
    }
    return file;
}

TEST(AviWriter, VideoOnlyMpeg4Layout)
{
    const Converted c = Convert(VideoRecording(900, 100, 30));
    ASSERT_EQ(c.result, 1);
    const AviSeen& a = c.avi;
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.hdrlOffset, 12u);
    // 4 for the type, 64 for avih and 8 + 116 for the one strl make 192; the movi list then starts
    // at 12 + 8 + 192 = 212 and its first chunk 12 bytes later.
    EXPECT_EQ(a.hdrlSize, 192u);
    EXPECT_EQ(a.moviOffset, 212u);
    ASSERT_EQ(a.chunks.size(), 900u);
    EXPECT_EQ(a.chunks[0].offset, 224u);
    EXPECT_EQ(a.avih, (std::vector<uint32_t>{33334, 0, 0, 0x110, 900, 0, 1, 0, 352, 288, 0, 0, 0, 0}));  // 30 a second
    ASSERT_EQ(a.streams.size(), 1u);
    EXPECT_EQ(a.strlSizes[0], 116u);
    const AviStreamSeen& v = a.streams[0];
    EXPECT_EQ(v.strhType, "vids");
    EXPECT_EQ(v.strhHandler, "divx");
    EXPECT_EQ(std::vector<uint32_t>(v.strh.begin() + 2, v.strh.end()),
              (std::vector<uint32_t>{0, 0, 0, 1, 30, 0, 900, 0, 10000, 0}));  // dwLength: the frames
    EXPECT_EQ(std::vector<int16_t>(v.frame, v.frame + 4), (std::vector<int16_t>{0, 0, 352, 288}));
    ASSERT_EQ(v.strf.size(), 40u);
    EXPECT_EQ(Le32(v.strf, 0), 40u);
    EXPECT_EQ(Le32(v.strf, 4), 352u);
    EXPECT_EQ(Le32(v.strf, 8), 288u);
    EXPECT_EQ(Le16(v.strf, 12), 1u);
    EXPECT_EQ(Le16(v.strf, 14), 24u);
    EXPECT_EQ(Cc(v.strf, 16), "XVID");
    EXPECT_EQ(Le32(v.strf, 20), 304128u);
    // The patched fields at their fixed places.
    EXPECT_EQ(Le32(c.file, 48), 900u);
    // The strh data starts at 108 and dwRate is its seventh value: 108 + 24 = 132.
    EXPECT_EQ(Le32(c.file, 132), 30u);
    EXPECT_EQ(Le32(c.file, 216), a.moviSize);
    ExpectIndexMatchesChunks(a);
    for (size_t i = 0; i < a.chunks.size(); ++i) {
        EXPECT_EQ(a.chunks[i].id, "00dc");
        EXPECT_EQ(a.chunks[i].payload, Mpeg4Frame(i % 30 == 0, 40 + i % 5)) << i;
        // 0x10 in the index marks the key frames.
        EXPECT_EQ(a.index[i].flags, i % 30 == 0 ? 0x10u : 0u) << i;
    }
}

// The rate is dwRate / dwScale (fixed at 128 and 132), whatever it is, and
// dwMicroSecPerFrame of the main header (at 32) says the same, rounded up.
TEST(AviWriter, VideoRateIsTheOneTheStampsGive)
{
    struct Case {
        int frames;
        uint32_t seconds;
        uint32_t rate, scale, microSeconds;
    } cases[] = {
        {900, 60, 15, 1, 66667},         {10000, 20, 500, 1, 2000}, {90, 9, 10, 1, 100000},
        {91, 3, 30, 1, 33334},           // 31, 30 and 30 frames in its seconds: the whole one tells
        {2, 0, 2, 1, 500000},            // both in one second
        {20, 10800, 1, 540, 540000000},  // one frame every 9 minutes
    };
    // Frames too rare for a whole rate raise the scale instead: 20 frames over 10800 seconds come
    // every 540 seconds, so 1 / 540, and the 540000000 microseconds still fit in 32 bits.
    for (const Case& k : cases) {
        const Converted c = Convert(VideoRecording(k.frames, 5000, k.seconds), 1, 0);
        ASSERT_EQ(c.avi.error, "") << k.frames;
        EXPECT_EQ(Le32(c.file, 48), uint32_t(k.frames));
        EXPECT_EQ(Le32(c.file, 128), k.scale) << k.frames << " in " << k.seconds;
        EXPECT_EQ(Le32(c.file, 132), k.rate) << k.frames << " in " << k.seconds;
        EXPECT_EQ(Le32(c.file, 140), uint32_t(k.frames));  // dwLength
        EXPECT_EQ(Le32(c.file, 32), k.microSeconds) << k.frames << " in " << k.seconds;
    }
}

TEST(AviWriter, AudioOnlyLayout)
{
    Bytes file;
    for (int i = 0; i < 120; ++i)
        Append(file, PesAudio(Sound(160, uint8_t(i))));  // 19200 bytes: 3 seconds
    const Converted c = Convert(file);
    ASSERT_EQ(c.result, 1);
    const AviSeen& a = c.avi;
    ASSERT_EQ(a.error, "");
    // The sound's strf has 18 bytes against the picture's 40, so strl shrinks from 116 to 94 and
    // hdrl to 4 + 64 + 8 + 94 = 170.
    EXPECT_EQ(a.hdrlSize, 170u);
    EXPECT_EQ(a.moviOffset, 190u);
    EXPECT_EQ(a.chunks[0].offset, 202u);
    // Without video the frame count field holds the 120 sound packets.
    EXPECT_EQ(a.avih, (std::vector<uint32_t>{1000, 8000, 0, 0x810, 120, 0, 1, 26880, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(a.streams.size(), 1u);
    EXPECT_EQ(a.strlSizes[0], 94u);
    const AviStreamSeen& s = a.streams[0];
    EXPECT_EQ(s.strhType, "auds");
    // dwLength: the 19200 samples the file holds, not 3 seconds' 24000.
    EXPECT_EQ(s.strh, (std::vector<uint32_t>{0x73647561, 0, 0, 0, 0, 1, 8000, 0, 19200, 26880, 0, 1}));
    EXPECT_EQ(s.strf, (Bytes{7, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0, 0, 0}));
    EXPECT_EQ(Le32(c.file, 140), 19200u);
    EXPECT_EQ(Le32(c.file, 132), 8000u);
    EXPECT_EQ(Le32(c.file, 194), a.moviSize);
    ExpectIndexMatchesChunks(a);
    for (size_t i = 0; i < a.chunks.size(); ++i) {
        EXPECT_EQ(a.chunks[i].id, "00wb");
        EXPECT_EQ(a.chunks[i].payload, Sound(160, uint8_t(i)));
        EXPECT_EQ(a.index[i].flags, 0x10u);
    }
}

TEST(AviWriter, BothStreamsLayout)
{
    Bytes file;
    for (int i = 0; i < 60; ++i) {
        // 15 frames share each stamp, 200 to 203, which gives the 15 a second and the 66667
        // microseconds checked below.
        Append(file, PesVideo(200 + i / 15, 0x11, Mpeg4Frame(i % 10 == 0, 33)));
        Append(file, PesAudio(Sound(320)));
    }
    const Converted c = Convert(file);
    ASSERT_EQ(c.result, 1);
    const AviSeen& a = c.avi;
    ASSERT_EQ(a.error, "");
    // 4 + 64 + (8 + 116) + (8 + 94) = 294.
    EXPECT_EQ(a.hdrlSize, 294u);
    EXPECT_EQ(a.moviOffset, 314u);
    EXPECT_EQ(a.chunks[0].offset, 326u);
    EXPECT_EQ(a.avih, (std::vector<uint32_t>{66667, 0, 0, 0x110, 60, 0, 2, 0, 720, 480, 0, 0, 0, 0}));
    ASSERT_EQ(a.streams.size(), 2u);
    EXPECT_EQ(a.strlSizes, (std::vector<uint32_t>{116, 94}));
    EXPECT_EQ(a.streams[1].strhType, "auds");
    // The second strl follows the first at 212, so its strh data starts at 232 and its dwLength
    // lies at 232 + 32 = 264.
    EXPECT_EQ(Le32(c.file, 264), 60u * 320u);  // the sound written, whatever the stamps (200 to 203) say
    EXPECT_EQ(Le32(c.file, 132), 15u);         // 15 frames a second
    EXPECT_EQ(Le32(c.file, 318), a.moviSize);
    ExpectIndexMatchesChunks(a);
    ASSERT_EQ(a.chunks.size(), 120u);
    for (size_t i = 0; i < a.chunks.size(); ++i) {
        // The number in a chunk id is the stream's position, so sound is 01 here but 00 in a file
        // of sound alone.
        EXPECT_EQ(a.chunks[i].id, i % 2 ? "01wb" : "00dc") << i;
        EXPECT_EQ(a.chunks[i].size, i % 2 ? 320u : 33u) << i;
    }
}

TEST(AviWriter, PadsOddChunksAndEndsMoviOnZeros)
{
    Bytes frame = Mpeg4Frame(true, 1001);
    // A non-zero last byte keeps the frame at its full 1001 bytes, since zeros at its end would be
    // cut off.
    frame.back() = 0x7E;
    Bytes file = PesVideo(1, 0x11, frame);
    Append(file, PesVideo(2, 0x11, Mpeg4Frame(false, 8)));
    Converted c = Convert(file);
    ASSERT_EQ(c.avi.error, "");
    ASSERT_EQ(c.avi.index.size(), 2u);
    EXPECT_EQ(c.avi.index[0].offset, 4u);
    EXPECT_EQ(c.avi.index[0].size, 1001u);
    // 4 + 8 + 1001 + 1 pad byte = 1014.
    EXPECT_EQ(c.avi.index[1].offset, 1014u);

    // Trailing zeros of a frame belong to no frame; the movi list ends on 1 to 4 zeros.
    struct Case {
        size_t frameBytes;
        size_t zeros;
    } cases[] = {{8, 4}, {6, 2}, {7, 4}, {5, 2}, {9, 2}, {10, 2}, {11, 4}};
    // After the last chunk and its pad, the zeros fill up to the next multiple of 4, or add a
    // whole 4 when already there: 6 bytes end at 224 + 14 = 238 and get 2, 8 bytes end at 240 and
    // get 4.
    for (const Case& k : cases) {
        Bytes f = Mpeg4Frame(true, k.frameBytes);
        Append(f, Bytes(3, 0));
        c = Convert(PesVideo(1, 0x11, f));
        ASSERT_EQ(c.avi.error, "") << k.frameBytes;
        ASSERT_EQ(c.avi.chunks.size(), 1u);
        EXPECT_EQ(c.avi.chunks[0].size, k.frameBytes);
        EXPECT_EQ(c.avi.moviTrailingZeros, k.zeros) << k.frameBytes;
    }
}

TEST(AviWriter, MotionJpegAndH264Streams)
{
    Bytes mjpg;
    for (int i = 0; i < 4; ++i)
        Append(mjpg, PesVideo(10 + i, 0x24, {0xFF, 0xD8, uint8_t(i), 0xFF, 0xD9}, 0xD0));
    Converted c = Convert(mjpg);
    ASSERT_EQ(c.avi.error, "");
    EXPECT_EQ(c.avi.streams[0].strhHandler, "MJPG");
    EXPECT_EQ(Cc(c.avi.streams[0].strf, 16), "MJPG");
    EXPECT_EQ(c.avi.avih[8], 320u);
    EXPECT_EQ(c.avi.avih[9], 288u);
    // Each picture of Motion JPEG stands alone, so the index marks every one as a key frame.
    for (const AviIndexSeen& e : c.avi.index)
        EXPECT_EQ(e.flags, 0x10u);

    Bytes h264 = H264KeyGroup(10000, 1280, 720);
    Append(h264, H264Frame(10040, 30, 1280, 720));
    Append(h264, H264KeyGroup(10080, 1280, 720));
    Append(h264, H264Frame(10120, 30, 1280, 720));
    c = Convert(h264);
    ASSERT_EQ(c.result, 1);
    ASSERT_EQ(c.avi.error, "");
    EXPECT_EQ(c.avi.streams.size(), 1u);
    EXPECT_EQ(c.avi.streams[0].strhHandler, "H264");
    EXPECT_EQ(Cc(c.avi.streams[0].strf, 16), "H264");
    EXPECT_EQ(c.avi.avih[8], 1280u);
    EXPECT_EQ(c.avi.avih[9], 720u);
    ASSERT_EQ(c.avi.chunks.size(), 4u);
    EXPECT_EQ(c.avi.chunks[0].payload, H264KeyGroup(10000, 1280, 720));  // the recording's own bytes
    EXPECT_EQ(c.avi.chunks[1].payload, H264Frame(10040, 30, 1280, 720));
    const uint32_t flags[4] = {0x10, 0, 0x10, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.avi.index[size_t(i)].flags, flags[i]) << i;
    EXPECT_EQ(Le32(c.file, 128), 1u);   // 40 ms a frame: 25 a second
    EXPECT_EQ(Le32(c.file, 132), 25u);
}

TEST(Process, ResultsAndAnOutputWithoutChunks)
{
    TempDir dir;
    PesToAviConverter c;
    c.SetMediaTypes(1, 0);
    c.inputCodec = kCodecMpeg4;
    std::vector<AviStreamSlot> slots(kStreamSlots);
    // packet only points at the bytes of junk, other and audio, so they have to stay alive through
    // the Process calls.
    MediaPacket packet;
    const Bytes audio = PesAudio(Sound(10)), other = {0, 0, 1, 0xBD, 0, 0}, junk = {1, 2, 3, 4};
    packet = {int(junk.size()), junk.data()};
    // Operation 1 opens the output, 2 takes a packet and 3 finishes the file. A packet before 1
    // gives the no-stream result, not the not-PES one that the same junk gets once the file is
    // open.
    EXPECT_EQ(c.Process(2, slots.data(), &packet), kProcessNoStream);  // no stream comes first
    slots[0].hasVideo = 1;
    slots[0].videoCodec = kCodecMpeg4;
    slots[0].fps = 30;
    slots[0].width = 352;
    slots[0].height = 240;
    const std::string out = dir / "empty.avi";
    EXPECT_EQ(c.Process(1, slots.data(), out.c_str()), kProcessDone);
    EXPECT_EQ(c.Process(1, slots.data(), out.c_str()), kProcessAlreadyOpen);
    EXPECT_EQ(c.Process(2, slots.data(), &packet), kProcessNotPes);
    packet = {int(other.size()), other.data()};
    EXPECT_EQ(c.Process(2, slots.data(), &packet), kProcessNotPes);
    packet = {int(audio.size()), audio.data()};
    // A sound packet is valid PES, but only slot 0 is set up and it holds video.
    EXPECT_EQ(c.Process(2, slots.data(), &packet), kProcessNoStream);
    EXPECT_EQ(c.Process(4, slots.data(), nullptr), kProcessBadOperation);
    c.durationSeconds = 1;
    EXPECT_EQ(c.Process(3, slots.data(), nullptr), kProcessDone);
    // Finishing leaves no header buffer behind.
    EXPECT_EQ(c.headerBuffer, nullptr);

    const Bytes f = ReadFile(out);
    const AviSeen a = ParseAvi(f);
    ASSERT_EQ(a.error, "");
    EXPECT_TRUE(a.chunks.empty());
    EXPECT_EQ(a.moviSize, 8u);  // its type and four zeros
    EXPECT_EQ(a.moviTrailingZeros, 4u);
    EXPECT_EQ(a.idx1Size, 0u);
    // Headers up to 212, the movi list of 8 + 8 bytes, then the 8 bytes of an idx1 without
    // entries.
    EXPECT_EQ(f.size(), 212u + 16u + 8u);
}

}  // namespace
