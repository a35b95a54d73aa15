// Real streams made by ffmpeg in recordings of the kinds devices leave behind:
// a missing stamp unit, a stream without stamps, Motion-JPEG whose pictures
// hold start code patterns, zero-filled tails and holes, stamps that jump.
// Each AVI file is read back with ffprobe and ffmpeg.
#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AviParser.h"
#include "MediaPacketizer.h"
#include "MediaTools.h"
#include "video/PesToAviConverter.h"

namespace {

using namespace media;

struct Outcome {
    int result = -1;
    std::vector<std::string> messages;
};

Outcome Convert(const std::string& recording, int wantVideo = 1, int wantAudio = 1)
{
    PesToAviConverter c;
    Outcome o;
    c.SetMessageHandler([&](const std::string& text, const std::string&) { o.messages.push_back(text); });
    c.SetMediaTypes(wantVideo, wantAudio);
    o.result = c.ConvertFile(recording);
    return o;
}

const char* const kClip = "testsrc2=s=320x240:r=25";
const std::string kH264Video = "h264|video|320|240|25/1", kSound = "pcm_mulaw|audio|8000|0/0";

// An H.264 recording of the frames, stamped 40 ms apart from 1 s on, as the
// recorders write it; the frames `lost` have no stamp unit, and the stamps of
// frame `jumpFrom` on are `jumpMs` later. `starts` receives where each frame begins.
Bytes H264Stamped(const std::vector<H264AccessUnit>& frames, const std::vector<size_t>& lost,
                  size_t jumpFrom = SIZE_MAX, uint32_t jumpMs = 0, std::vector<size_t>* starts = nullptr)
{
    Bytes out;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (starts)
            starts->push_back(out.size());
        Append(out, frames[i].parameterSets);
        if (std::find(lost.begin(), lost.end(), i) == lost.end())
            Append(out, StampUnit(1000 + uint32_t(i) * 40 + (i >= jumpFrom ? jumpMs : 0), 320, 240));
        Append(out, frames[i].rest);
    }
    return out;
}

// A recording of pieces with holes behind them: bytes the file system keeps
// unwritten, which read as zeros (as a device's preallocated file may).
void WriteWithHoles(const std::string& path, const std::vector<std::pair<Bytes, int64_t>>& pieces)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (const auto& [bytes, hole] : pieces) {
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        ASSERT_EQ(fseeko(f, hole, SEEK_CUR), 0);
    }
    ASSERT_EQ(fflush(f), 0);
    ASSERT_EQ(ftruncate(fileno(f), ftello(f)), 0);
    fclose(f);
}

// Whether the file system tells where a file's holes are.
bool HolesShow(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    const off_t size = lseek(fd, 0, SEEK_END), hole = lseek(fd, 0, SEEK_HOLE);
    close(fd);
    return hole >= 0 && hole < size;
}

// A key frame's group whose stamp unit is missing used to end the recording
// there, and a picture without one was glued to the one before it: now each
// picture comes whole and alone, and no stamp is made up for it.
TEST(RecordingFaults, MissingStampUnitsStopNothing)
{
    TempDir dir;
    const auto frames = H264Frames(H264Source(dir, "clip.h264", kClip, 151, {"-qp", "24"}));
    ASSERT_EQ(frames.size(), 151u);
    std::vector<size_t> group;
    for (size_t i = 75; i < 100; ++i)
        group.push_back(i);
    const struct {
        const char* what;
        std::vector<size_t> lost;
    } cases[] = {
        {"the stamp unit behind key unit 50", {51}},
        {"a whole group of pictures, key unit 75 with it", group},
        {"three pictures inside a group", {101, 102, 103}},
    };
    for (const auto& k : cases)
        Check(dir, {k.what, H264Stamped(frames, k.lost), 1, 1, dir / "clip.h264", nullptr, {kH264Video}, 151, 7});
}

// A plain H.264 stream (no stamp units) is no recording: nothing of it is
// kept, and no empty AVI file is left behind.
TEST(RecordingFaults, AStreamWithoutStampsIsRefused)
{
    TempDir dir;
    WriteFile(dir / "plain.pes", H264Source(dir, "clip.h264", kClip, 51, {"-qp", "24"}));
    const Outcome o = Convert(dir / "plain.pes");
    EXPECT_EQ(o.result, kConvertFailed);
    EXPECT_EQ(o.messages, std::vector<std::string>{"No video and audio data. Couldn't convert the file!"});
    EXPECT_NE(access((dir / "plain.avi").c_str(), F_OK), 0);
}

// Motion-JPEG pictures hold 00 00 01 xx patterns that look like the start of
// a packet; in packets of length 0 the pictures stay whole and so does the sound.
TEST(RecordingFaults, MotionJpegInPacketsOfLengthZeroStaysWhole)
{
    TempDir dir;
    const auto jpeg = JpegFrames(Encode(dir, "clip.mjpeg", "testsrc2=s=704x576:r=25", 101,
                                        {"-c:v", "mjpeg", "-q:v", "5", "-f", "mjpeg"}));
    ASSERT_EQ(jpeg.size(), 101u);
    size_t patterns = 0;
    for (const Bytes& f : jpeg)
        for (size_t i = 0; i + 4 <= f.size(); ++i)
            patterns += f[i] == 0 && f[i + 1] == 0 && f[i + 2] == 1 && f[i + 3] > 0xBA;
    ASSERT_GT(patterns, 20u) << "pictures without start code patterns test nothing here";
    const Bytes sound = MuLawTone(dir, "tone.ul", "4.04");
    PesLayout layout;
    layout.videoId = 0xD0;
    layout.sizeCode = 0x25;  // 704 x 576
    layout.openVideo = true;
    Bytes alone;  // a pack header in front of every packet
    for (size_t i = 0; i < jpeg.size(); ++i) {
        Append(alone, PackHeader());
        Append(alone, PesVideoOpen(uint32_t(100 + i / 25), 0x25, jpeg[i], 0xD0));
    }
    const std::string video = "mjpeg|video|704|576|25/1";
    const Case cases[] = {
        {"with sound", PesRecording(jpeg, sound, layout), 1, 1, dir / "clip.mjpeg", &sound, {video, kSound}, 101, 101},
        {"alone, behind pack headers", alone, 1, 1, dir / "clip.mjpeg", nullptr, {video}, 101, 101},
    };
    for (const Case& k : cases)
        Check(dir, k);
}

// Zeros behind the last frame (a preallocated file) or between two (a hole)
// belong to no frame: the whole recording is converted, its last frame without
// them, and zeros the file system keeps as a hole are not even read.
TEST(RecordingFaults, ZeroTailsAndHolesBelongToNoFrame)
{
    TempDir dir;
    std::vector<size_t> starts;
    const auto frames = H264Frames(H264Source(dir, "clip.h264", kClip, 151, {"-qp", "24"}));
    ASSERT_EQ(frames.size(), 151u);
    const Bytes h264 = H264Stamped(frames, {}, SIZE_MAX, 0, &starts);
    const Bytes lastUnit(h264.begin() + long(starts.back()), h264.end());
    const auto mpeg4 = Mpeg4Frames(Encode(dir, "clip.m4v", kClip, 101,
                                          {"-c:v", "mpeg4", "-q:v", "3", "-g", "25", "-bf", "0", "-f", "m4v"}));
    ASSERT_EQ(mpeg4.size(), 101u);
    const Bytes sound = MuLawTone(dir, "tone.ul", "4.04");
    PesLayout layout;
    layout.sizeCode = 0x14;  // 320 x 240
    const Bytes pes = PesRecording(mpeg4, sound, layout);
    layout.openVideo = true;
    const Bytes open = PesRecording(mpeg4, sound, layout);
    // The hole right behind the open video packet of frame 49, before its sound.
    const size_t openHalf = FindVideoPacket(open, 50) - PesAudio(Sound(320)).size();
    ASSERT_LT(openHalf, open.size());
    const Bytes shorter(sound.begin(), sound.end() - 320);  // the last frame without sound behind it
    const Bytes endsOpen = PesRecording(mpeg4, shorter, layout);
    const int64_t gib = int64_t(1) << 30, mib = int64_t(1) << 20;
    Bytes zeroTail = h264;
    zeroTail.resize(h264.size() + size_t(8 * mib), 0);

    const std::string mpeg4Video = "mpeg4|video|320|240|25/1";
    const Case h264Case = {"", {}, 1, 1, dir / "clip.h264", nullptr, {kH264Video}, 151, 7};
    const Case pesCase = {"", {}, 1, 1, dir / "clip.m4v", &sound, {mpeg4Video, kSound}, 101, 5};
    const Case endsOpenCase = {"", {}, 1, 1, dir / "clip.m4v", &shorter, {mpeg4Video, kSound}, 101, 5};
    const struct {
        const char* what;
        std::vector<std::pair<Bytes, int64_t>> pieces;
        const Case& expected;
    } cases[] = {
        {"H.264, a 1 GiB hole behind it", {{h264, gib}}, h264Case},
        {"H.264, 8 MiB of zeros written behind it", {{zeroTail, 0}}, h264Case},
        {"H.264, a 64 MiB hole before key unit 100",
         {{Bytes(h264.begin(), h264.begin() + long(starts[100])), 64 * mib},
          {Bytes(h264.begin() + long(starts[100]), h264.end()), 0}},
         h264Case},
        {"MPEG-4 in packets of length 0, a 1 GiB hole behind the last", {{endsOpen, gib}}, endsOpenCase},
        {"MPEG-4 in packets of length 0, a 64 MiB hole behind one in the middle",
         {{Bytes(open.begin(), open.begin() + long(openHalf)), 64 * mib},
          {Bytes(open.begin() + long(openHalf), open.end()), 0}},
         pesCase},
        {"MPEG-4 with lengths, a 1 GiB hole behind it", {{pes, gib}}, pesCase},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string path = dir / "rec.pes";
        WriteWithHoles(path, k.pieces);
        int64_t hole = 0;
        for (const auto& piece : k.pieces)
            hole += piece.second;
        const int64_t before = BytesRead();
        Case expected = k.expected;
        expected.what = k.what;
        Check(dir, expected, path);
        if (hole && HolesShow(path)) {
            EXPECT_LT(BytesRead() - before, hole / 2);
        }
        const AviSeen a = ParseAvi(ReadFile(dir / "rec.avi"));
        if (&k.expected == &h264Case && !a.chunks.empty()) {
            EXPECT_TRUE(a.chunks.back().payload == lastUnit) << a.chunks.back().size << " bytes";
        }
    }
}

// Stamps that jump 3 hours ahead in the middle (a clock set on the device):
// the video keeps its own rate, and the lengths are what the file holds.
TEST(RecordingFaults, StampsThatJumpLeaveHeadersAPlayerTakes)
{
    TempDir dir;
    const auto frames = H264Frames(H264Source(dir, "clip.h264", kClip, 151, {"-qp", "24"}));
    const auto mpeg4 = Mpeg4Frames(Encode(dir, "clip.m4v", kClip, 101,
                                          {"-c:v", "mpeg4", "-q:v", "3", "-g", "25", "-bf", "0", "-f", "m4v"}));
    ASSERT_EQ(mpeg4.size(), 101u);
    const Bytes sound = MuLawTone(dir, "tone.ul", "4.04");
    PesLayout layout;
    layout.sizeCode = 0x14;
    layout.jumpFrom = 50;
    layout.jumpSeconds = 3 * 3600;
    const Case cases[] = {
        {"H.264", H264Stamped(frames, {}, 75, 3 * 3600 * 1000), 1, 1, dir / "clip.h264", nullptr,
         {kH264Video}, 151, 7},
        {"MPEG-4 and G.711", PesRecording(mpeg4, sound, layout), 1, 1, dir / "clip.m4v", &sound,
         {"mpeg4|video|320|240|25/1", kSound}, 101, 5},
    };
    for (const Case& k : cases)
        Check(dir, k);
}

// The movi list and index of the recording's conversion, which must be done
// without a word, as an md5 sum.
std::string MoviMd5(const TempDir& dir, const std::string& what, const Bytes& recording, int wantVideo = 1,
                    int wantAudio = 1)
{
    SCOPED_TRACE(what);
    WriteFile(dir / "rec.pes", recording);
    const Outcome o = Convert(dir / "rec.pes", wantVideo, wantAudio);
    EXPECT_EQ(o.result, kConvertDone);
    EXPECT_TRUE(o.messages.empty());
    const Bytes avi = ReadFile(dir / "rec.avi");
    const AviSeen a = ParseAvi(avi);
    EXPECT_EQ(a.error, "");
    if (!a.error.empty())
        return "";
    WriteFile(dir / "movi.bin", Bytes(avi.begin() + a.moviOffset, avi.end()));
    return Md5Of(dir / "movi.bin");
}

// MPEG-4 in packets of length 0, with sound and pack headers between them, as
// converted before packets of length 0 were judged by what follows them: the
// movi lists and indexes must stay the same to the byte (the headers' lengths
// and rates are another matter). The streams are made with one thread, so that
// ffmpeg gives the same bytes on every machine.
TEST(RecordingFaults, Mpeg4InPacketsOfLengthZeroConvertsAsBefore)
{
    TempDir dir;
    const Bytes small = Encode(dir, "small.m4v", "testsrc2=s=320x240:r=25", 101,
                               {"-threads", "1", "-c:v", "mpeg4", "-q:v", "3", "-g", "25", "-bf", "0", "-f", "m4v"});
    const Bytes big = Encode(dir, "big.m4v", "testsrc2=s=640x480:r=25,noise=alls=40:allf=t", 26,
                             {"-threads", "1", "-c:v", "mpeg4", "-q:v", "1", "-g", "25", "-bf", "0", "-f", "m4v"});
    const Bytes sound = MuLawTone(dir, "tone.ul", "4.04");
    // The kept hashes of the ffmpeg cases hold only for the streams this
    // ffmpeg made when they were taken; the made case holds everywhere.
    const bool sameFfmpeg = Md5Of(dir / "small.m4v") == "3748a2bfaa8f002016d93c7801d22385" &&
                            Md5Of(dir / "big.m4v") == "08b61e107b90f9b84d70bb14e12fc4a3";
    const auto smallFrames = Mpeg4Frames(small), bigFrames = Mpeg4Frames(big);
    ASSERT_EQ(smallFrames.size(), 101u);
    ASSERT_EQ(bigFrames.size(), 26u);

    // Pack headers now and then, every video packet open, sound behind it;
    // the last sound packet torn by the end of the file.
    Bytes withSound;
    for (size_t i = 0; i < smallFrames.size(); ++i) {
        if (i % 10 == 0)
            Append(withSound, PackHeader());
        Append(withSound, PesVideoOpen(uint32_t(100 + i / 25), 0x14, smallFrames[i]));
        Append(withSound, PesAudio(Bytes(sound.begin() + long(i) * 320, sound.begin() + long(i + 1) * 320)));
    }
    withSound.resize(withSound.size() - 100);
    Bytes bigOnly;
    for (size_t i = 0; i < bigFrames.size(); ++i)
        Append(bigOnly, PesVideoOpen(uint32_t(7 + i / 25), 0x12, bigFrames[i]));
    // Frame-like data with the start codes MPEG-4 has (VOP, GOV, user data) inside.
    Bytes made;
    for (int i = 0; i < 40; ++i) {
        Bytes frame = Mpeg4Frame(i % 10 == 0, size_t(300 + 37 * i));
        for (size_t at = 50; at + 4 < frame.size(); at += 97) {
            const uint8_t code[4] = {0, 0, 1, uint8_t(i % 2 ? 0xB6 : 0xB3)};
            std::copy(code, code + 4, frame.begin() + long(at));
        }
        Append(made, PesVideoOpen(uint32_t(i / 8), 0x23, frame));
        if (i % 3 == 0)
            Append(made, PackHeader());
        Append(made, PesAudio(Sound(160, uint8_t(i))));
    }

    struct Case {
        const char* what;
        const Bytes* recording;
        int wantVideo, wantAudio;
        const char* md5;
        bool fromFfmpeg;
    } cases[] = {
        {"ffmpeg MPEG-4 with sound", &withSound, 1, 1, "fd762b45c5a34b2b52db3eba76adf67f", true},
        {"ffmpeg MPEG-4 with sound, video only", &withSound, 1, 0, "037e6a31f6bde09a0fe34b1bf59d9c61", true},
        {"ffmpeg MPEG-4 frames over 64 KiB", &bigOnly, 1, 1, "e8b557633852761008657ac2da7cafa1", true},
        {"made MPEG-4 with sound", &made, 1, 1, "e6d40669a543b8b4bf7e38117869548f", false},
    };
    for (const Case& k : cases) {
        if (!k.fromFfmpeg || sameFfmpeg) {
            EXPECT_EQ(MoviMd5(dir, k.what, *k.recording, k.wantVideo, k.wantAudio), k.md5) << k.what;
        }
    }
    if (!sameFfmpeg)
        GTEST_SKIP() << "another ffmpeg made the sources: only the made case was compared";
}

// Where the first NAL unit of `type` (its header byte) begins at a four-byte
// start code from `from` on; SIZE_MAX when there is none.
size_t FindNal(const Bytes& b, uint8_t type, size_t from = 0)
{
    for (size_t i = from; i + 5 <= b.size(); ++i)
        if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 0 && b[i + 3] == 1 && b[i + 4] == type)
            return i;
    return SIZE_MAX;
}

// The stamp unit of the first key unit damaged, so that it is no stamp unit
// any more: that unit and the frames behind it are all kept, the first one
// without a time.
TEST(RecordingFaults, ADamagedFirstStampUnitLosesNoFrame)
{
    TempDir dir;
    const auto frames = H264Frames(H264Source(dir, "clip.h264", kClip, 151, {"-qp", "24"}));
    ASSERT_EQ(frames.size(), 151u);
    const Bytes recording = H264Stamped(frames, {});
    const size_t stamp = FindNal(recording, 0x26);
    ASSERT_EQ(stamp, frames[0].parameterSets.size());
    const struct {
        const char* what;
        size_t at;
        uint8_t value;
    } damages[] = {
        {"a bit of its type flipped", stamp + 4, 0x36},
        {"its type zeroed", stamp + 4, 0x00},
        {"a bit of its start code flipped", stamp + 3, 0x00},
    };
    for (const auto& d : damages) {
        Bytes damaged = recording;
        damaged[d.at] = d.value;
        Check(dir, {d.what, damaged, 1, 1, dir / "clip.h264", nullptr, {kH264Video}, 151, 7});
    }
}

// Encoders differ in the nal_ref_idc they give their slices: whatever it is,
// each picture is a chunk of its own, as the same stream read alone decodes.
TEST(RecordingFaults, SlicesOfAnyReferenceIdcArePicturesOfTheirOwn)
{
    TempDir dir;
    const auto frames = H264Frames(H264Source(dir, "clip.h264", kClip, 151, {"-qp", "24"}));
    ASSERT_EQ(frames.size(), 151u);
    for (uint8_t idc : {0x60, 0x20}) {
        auto marked = frames;
        for (H264AccessUnit& f : marked)
            for (size_t at = FindNal(f.rest, 0x41); at != SIZE_MAX; at = FindNal(f.rest, 0x41, at + 1))
                f.rest[at + 4] = uint8_t(idc | 0x01);
        Bytes stream;
        const Bytes recording = H264Recording(marked, 1000, 40, 320, 240, &stream);
        WriteFile(dir / "marked.h264", stream);
        Check(dir, {idc == 0x60 ? "P slices 0x61" : "P slices 0x21", recording, 1, 1, dir / "marked.h264", nullptr,
                    {kH264Video}, 151, 7});
    }
}

// SPS and PPS repeated before the I frames of an open GOP belong to the
// picture behind them: it is a key chunk, and no chunk holds them alone.
TEST(RecordingFaults, ParameterSetsGoWithThePictureBehindThem)
{
    TempDir dir;
    const auto frames = H264Frames(Encode(dir, "open.h264", kClip, 101,
                                          {"-c:v", "libx264", "-preset", "ultrafast", "-qp", "24", "-g", "25", "-bf",
                                           "2", "-x264-params", "scenecut=0:open-gop=1:repeat-headers=1", "-f",
                                           "h264"}));
    ASSERT_EQ(frames.size(), 101u);
    size_t openGops = 0;  // groups that begin with an I frame that is no IDR frame
    for (const H264AccessUnit& f : frames)
        openGops += !f.parameterSets.empty() && FindNal(f.rest, 0x65) == SIZE_MAX;
    ASSERT_EQ(openGops, 4u);
    Check(dir, {"open GOPs with their headers repeated", H264Stamped(frames, {}), 1, 1, dir / "open.h264", nullptr,
                {kH264Video}, 101, 5});
}

// The first `frames` frames of the clip as an H.264 recording (`starts`: where
// each frame begins) and as MPEG-4 in PES packets with sound between them.
struct ClipRecordings {
    std::vector<H264AccessUnit> h264Frames;
    std::vector<Bytes> mpeg4;
    std::vector<size_t> starts;
    Bytes h264, pes;
    PesLayout layout;
    ClipRecordings(const TempDir& dir, int frames)
    {
        h264Frames = H264Frames(H264Source(dir, "clip.h264", kClip, frames, {"-qp", "24"}));
        mpeg4 = Mpeg4Frames(Encode(dir, "clip.m4v", kClip, frames,
                                   {"-c:v", "mpeg4", "-q:v", "3", "-g", "25", "-bf", "0", "-f", "m4v"}));
        EXPECT_EQ(h264Frames.size(), size_t(frames));
        EXPECT_EQ(mpeg4.size(), size_t(frames));
        h264 = H264Stamped(h264Frames, {}, SIZE_MAX, 0, &starts);
        layout.sizeCode = 0x14;
        pes = PesRecording(mpeg4, Sound(320 * mpeg4.size()), layout);
    }
    // Unit n of the H.264 recording.
    Bytes Unit(size_t n) const { return Bytes(h264.begin() + long(starts[n]), h264.begin() + long(starts[n + 1])); }
};

// The video chunks of an AVI file that ffmpeg decodes without a complaint.
std::vector<Bytes> DecodedVideoChunks(const std::string& avi)
{
    EXPECT_EQ(DecodeErrors(avi), "");
    const AviSeen a = ParseAvi(ReadFile(avi));
    EXPECT_EQ(a.error, "");
    std::vector<Bytes> video;
    for (const AviChunkSeen& c : a.chunks)
        if (c.id == "00dc")
            video.push_back(c.payload);
    return video;
}

// A frame that the end of the file cuts short (a packet shorter than its
// length field, a stamp unit without its fields or without the slice behind
// it) is not written: the frames before it are, as they stand; with nothing
// before it the recording has nothing to convert.
TEST(RecordingFaults, AFrameCutShortByTheEndIsNotWritten)
{
    TempDir dir;
    const ClipRecordings clip(dir, 26);
    ASSERT_EQ(clip.starts.size(), 26u);
    const Bytes &h264Recording = clip.h264, &pesRecording = clip.pes;
    const size_t firstStamp = FindNal(h264Recording, 0x26), lastStamp = clip.starts.back();
    const size_t firstPacket = FindVideoPacket(pesRecording, 1) - PesAudio(Sound(320)).size();
    const size_t lastPacket = FindVideoPacket(pesRecording, 25);

    const struct {
        const char* what;
        const Bytes* recording;
        size_t length;
        size_t frames;  // 0: nothing to convert
    } cuts[] = {
        {"PES, in the first packet's start code and stream id", &pesRecording, 4, 0},
        {"PES, in its length field", &pesRecording, 5, 0},
        {"PES, in its header", &pesRecording, 40, 0},
        {"PES, in its frame", &pesRecording, 100, 0},
        {"PES, its last byte", &pesRecording, firstPacket - 1, 0},
        {"PES, in the last video packet", &pesRecording, lastPacket + 100, 25},
        {"H.264, in the first stamp unit's fields", &h264Recording, firstStamp + 10, 0},
        {"H.264, its last byte", &h264Recording, firstStamp + 26, 0},
        {"H.264, the first stamp unit without its slice", &h264Recording, firstStamp + 27, 0},
        {"H.264, in the start code behind it", &h264Recording, firstStamp + 30, 0},
        {"H.264, in the last frame's stamp marker", &h264Recording, lastStamp + 3, 25},
        {"H.264, behind the last stamp marker", &h264Recording, lastStamp + 6, 25},
        {"H.264, in the last stamp unit's fields", &h264Recording, lastStamp + 20, 25},
        {"H.264, the last stamp unit without its slice", &h264Recording, lastStamp + 27, 25},
    };
    for (const auto& k : cuts) {
        SCOPED_TRACE(k.what);
        ASSERT_LT(k.length, k.recording->size());
        const Bytes cut(k.recording->begin(), k.recording->begin() + long(k.length));
        WriteFile(dir / "rec.pes", cut);
        std::remove((dir / "rec.avi").c_str());
        const Outcome o = Convert(dir / "rec.pes");
        if (k.frames == 0) {
            EXPECT_EQ(o.result, kConvertFailed);
            EXPECT_EQ(o.messages, std::vector<std::string>{"No video and audio data. Couldn't convert the file!"});
            EXPECT_NE(access((dir / "rec.avi").c_str(), F_OK), 0);
            continue;
        }
        EXPECT_EQ(o.result, kConvertDone);
        EXPECT_TRUE(o.messages.empty()) << o.messages.front();
        const std::vector<Bytes> video = DecodedVideoChunks(dir / "rec.avi");
        EXPECT_EQ(video.size(), k.frames);
        if (video.size() == k.frames && k.recording == &h264Recording) {
            // Each as the recording holds it, the last one too.
            for (size_t i = 0; i < k.frames; ++i)
                EXPECT_TRUE(video[i] == clip.Unit(i)) << i;
        }
    }
}

// An H.264 slice NAL unit; the first of its picture starts at macroblock 0 (the
// first bit behind its header is a 1).
Bytes Slice(uint8_t header, bool first, size_t body)
{
    Bytes b = Nal(header, body);
    b[5] = first ? 0x9A : 0x11;
    return b;
}

// H.264 recordings of the kinds that converted well before slices of any
// nal_ref_idc ended units: their movi lists and indexes stay the same to the
// byte. Made: pictures of two slices, a picture without its stamp unit, a key
// group straight behind another, zeros behind a frame. From ffmpeg: three
// slices a picture and B-frames (non-reference slices 0x01), made with one
// thread, so that ffmpeg gives the same bytes on every machine.
TEST(RecordingFaults, H264RecordingsConvertAsBefore)
{
    TempDir dir;
    const Bytes sliced = Encode(dir, "sliced.h264", kClip, 51,
                                {"-threads", "1", "-c:v", "libx264", "-preset", "medium", "-qp", "24", "-g", "25",
                                 "-slices", "3", "-bf", "2", "-f", "h264"});
    // The kept hash of the ffmpeg case holds only for the stream this ffmpeg
    // made when it was taken; the made case holds everywhere.
    const bool sameFfmpeg = Md5Of(dir / "sliced.h264") == "f4a572355b646d7853635099f6efd5e9";
    const auto slicedUnits = H264AccessUnits(sliced);
    ASSERT_EQ(slicedUnits.size(), 51u);

    Bytes made;
    for (int i = 0; i < 40; ++i) {
        const uint32_t ms = 5000 + uint32_t(i) * 40;
        if (i % 10 == 0 || i == 25) {
            Append(made, Nal(0x67, 10));
            Append(made, Nal(0x68, 4));
            Append(made, StampNal(ms, 352, 288));
            Append(made, Slice(0x65, true, 300 + size_t(i)));
            Append(made, Slice(0x65, false, 200));
            continue;
        }
        if (i != 17)  // its stamp unit lost
            Append(made, StampNal(ms, 352, 288));
        Append(made, Slice(0x41, true, 100 + size_t(i) * 3));
        Append(made, Slice(0x41, false, 50));
        if (i == 33)
            Append(made, Bytes(7, 0));
    }

    struct Case {
        const char* what;
        Bytes recording;
        const char* md5;
        bool fromFfmpeg;
    } cases[] = {
        {"ffmpeg, three slices a picture and B-frames", H264Recording(slicedUnits, 1000, 40, 320, 240),
         "730ae9dc447b7573aaf42652b6773a0b", true},
        {"made", made, "63c71546ea55b1b29a26cfb2a88be2b8", false},
    };
    for (const Case& k : cases) {
        if (!k.fromFfmpeg || sameFfmpeg) {
            EXPECT_EQ(MoviMd5(dir, k.what, k.recording), k.md5) << k.what;
        }
    }
    if (!sameFfmpeg)
        GTEST_SKIP() << "another ffmpeg made the source: only the made case was compared";
}

// Holds the first read of a file until Release, so that a test can change the
// file between the conversion's open and its first read: a fanotify permission
// mark (it needs CAP_SYS_ADMIN, as the tests have as root).
class ReadGate {
public:
    explicit ReadGate(const std::string& path) : path_(path)
    {
        fd_ = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
        if (fd_ >= 0 && fanotify_mark(fd_, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD, path.c_str()) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~ReadGate() { Release(); }
    bool Works() const { return fd_ >= 0; }
    // Waits (up to a minute) until a read of the file is held.
    bool Held()
    {
        pollfd p{fd_, POLLIN, 0};
        if (fd_ < 0 || poll(&p, 1, 60000) != 1)
            return false;
        fanotify_event_metadata event{};
        if (read(fd_, &event, sizeof event) < ssize_t(sizeof event) || !(event.mask & FAN_ACCESS_PERM))
            return false;
        held_ = event.fd;
        return true;
    }
    // Lets the held read, and every later one, go on.
    void Release()
    {
        if (fd_ < 0)
            return;
        fanotify_mark(fd_, FAN_MARK_REMOVE, FAN_ACCESS_PERM, AT_FDCWD, path_.c_str());
        if (held_ >= 0) {
            const fanotify_response allow{held_, FAN_ALLOW};
            if (write(fd_, &allow, sizeof allow) != ssize_t(sizeof allow))
                ADD_FAILURE() << "the held read was not let go";
            close(held_);
            held_ = -1;
        }
        close(fd_);  // lets any other held read go too
        fd_ = -1;
    }

private:
    std::string path_;
    int fd_ = -1, held_ = -1;
};

// A recording cut short, or overwritten by a shorter one, after the conversion
// opened it: the AVI file holds the frames that were whole before its new end
// and says that the recording changed; it is never "done".
TEST(RecordingFaults, ARecordingThatShrinksWhileItConvertsIsNotDone)
{
    TempDir dir;
    const ClipRecordings clip(dir, 300);
    ASSERT_EQ(clip.starts.size(), 300u);
    const Bytes &h264Recording = clip.h264, &pesRecording = clip.pes;
    const Bytes pesShorter =
        PesRecording(std::vector<Bytes>(clip.mpeg4.begin(), clip.mpeg4.begin() + 94), Sound(94 * 320), clip.layout);
    const struct {
        const char* what;
        const Bytes* recording;
        size_t cutAt;         // truncated there, or
        const Bytes* writes;  // overwritten in place by these bytes
    } changes[] = {
        {"H.264, cut inside frame 94", &h264Recording, clip.starts[94] + 1000, nullptr},
        {"MPEG-4 and G.711, overwritten by the first 94 frames", &pesRecording, 0, &pesShorter},
    };
    for (const auto& k : changes) {
        SCOPED_TRACE(k.what);
        const std::string path = dir / "rec.pes";
        WriteFile(path, *k.recording);
        ReadGate gate(path);
        if (!gate.Works())
            GTEST_SKIP() << "fanotify permission events need CAP_SYS_ADMIN: " << strerror(errno);
        PesToAviConverter c;
        std::vector<std::string> messages;
        c.SetMessageHandler([&](const std::string& text, const std::string&) { messages.push_back(text); });
        c.SetMediaTypes(1, 1);
        int result = -1;
        std::thread conversion([&] { result = c.ConvertFile(path); });
        const bool held = gate.Held();
        if (held) {
            if (k.writes)
                WriteFile(path, *k.writes);
            else
                EXPECT_EQ(truncate(path.c_str(), off_t(k.cutAt)), 0);
        }
        gate.Release();
        conversion.join();
        ASSERT_TRUE(held) << "the conversion never read the recording";

        EXPECT_EQ(result, kConvertFirstPart);
        EXPECT_EQ(c.firstPartCause, FirstPartCause::RecordingChanged);
        EXPECT_EQ(messages, std::vector<std::string>{"The AVI file holds only the first 3 seconds of the recording: "
                                                     "the recording became shorter while it was converted."});
        const std::vector<Bytes> video = DecodedVideoChunks(dir / "rec.avi");
        EXPECT_EQ(video.size(), 94u);
        if (k.recording == &h264Recording && video.size() == 94u) {
            EXPECT_TRUE(video.back() == clip.Unit(93));
        }
    }
}

}  // namespace
