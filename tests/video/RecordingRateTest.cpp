// The frame rate an AVI file is given, from real streams made by ffmpeg: a
// recording of any length reads at its own rate, its video lasts as long as
// its sound, and one damaged stamp at either end does not set the rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AviParser.h"
#include "MediaPacketizer.h"
#include "MediaTools.h"
#include "video/PesToAviConverter.h"

namespace {

using namespace media;

// MPEG-4 streams carry their own rate (ffprobe reads it), so there is one at
// each rate; H.264 plays at the AVI file's.
struct Clips {
    TempDir dir;
    std::vector<H264AccessUnit> h264;
    std::vector<Bytes> mpeg4, mpeg4Ntsc;
    Bytes sound;  // 12 seconds
    Clips()
    {
        const std::string clip = "testsrc2=s=176x144:r=";
        h264 = H264Frames(H264Source(dir, "clip.h264", clip + "25", 300, {"-qp", "30"}));
        for (const char* rate : {"25", "30000/1001"})
            (rate[0] == '2' ? mpeg4 : mpeg4Ntsc) =
                Mpeg4Frames(Encode(dir, "clip.m4v", clip + rate, 300,
                                   {"-c:v", "mpeg4", "-q:v", "8", "-g", "25", "-bf", "0", "-f", "m4v"}));
        sound = MuLawTone(dir, "clip.ul", "12");
    }
};

// A recording of the first `frames` frames at `fps`: H.264 stamped in
// milliseconds (from `firstMs`), or MPEG-4 in PES packets stamped in whole
// seconds with the sound of the same time between them.
struct Take {
    const char* what;
    bool h264;
    size_t frames;
    double fps;
    uint32_t firstMs = 1000;
};

Bytes Record(const Clips& c, const Take& t)
{
    if (t.h264) {
        const std::vector<H264AccessUnit> frames(c.h264.begin(), c.h264.begin() + long(t.frames));
        return H264Recording(frames, t.firstMs, 1000 / t.fps, 176, 144);
    }
    const std::vector<Bytes>& source = t.fps == 25 ? c.mpeg4 : c.mpeg4Ntsc;
    const std::vector<Bytes> frames(source.begin(), source.begin() + long(t.frames));
    const size_t soundBytes = size_t(std::lround(double(t.frames) * 8000 / t.fps));
    PesLayout layout;
    layout.sizeCode = 0x28;  // 176 x 144
    layout.fps = t.fps;
    layout.soundPerFrame = size_t(std::ceil(8000 / t.fps));
    return PesRecording(frames, Bytes(c.sound.begin(), c.sound.begin() + long(soundBytes)), layout);
}

// Converts the recording whole and checks the rates ffprobe reads, the
// video's length against the sound's, and that ffmpeg decodes it in order.
void CheckRate(const Clips& c, const std::string& what, const Bytes& recording, size_t frames, double fps)
{
    SCOPED_TRACE(what);
    const std::string pes = c.dir / "rec.pes", avi = c.dir / "rec.avi";
    WriteFile(pes, recording);
    PesToAviConverter conv;
    std::vector<std::string> messages;
    conv.SetMessageHandler([&](const std::string& text, const std::string&) { messages.push_back(text); });
    conv.SetMediaTypes(1, 1);
    ASSERT_EQ(conv.ConvertFile(pes), kConvertDone);
    EXPECT_TRUE(messages.empty()) << messages.front();

    const VideoRates rates = RatesOf(avi);
    EXPECT_NEAR(rates.stream, fps, fps / 100);
    EXPECT_NEAR(rates.average, fps, fps / 100);
    const AviSeen a = ParseAvi(ReadFile(avi));
    ASSERT_EQ(a.error, "");
    ASSERT_FALSE(a.streams.empty());
    const std::vector<uint32_t>& v = a.streams[0].strh;  // scale 5, rate 6, length 8
    ASSERT_GT(v[6], 0u);
    EXPECT_EQ(v[8], frames);
    const double videoSeconds = double(v[8]) * v[5] / v[6];
    if (a.streams.size() == 2) {
        const double soundSeconds = double(a.streams[1].strh[8]) / 8000;
        EXPECT_NEAR(videoSeconds, soundSeconds, 1 / fps);
    } else {
        EXPECT_NEAR(videoSeconds, double(frames) / fps, 1 / fps);
    }
    std::vector<std::string> outOfOrder;
    for (const std::string& line : DecodeWarnings(avi))
        if (line.find("non monotonically increasing dts") != std::string::npos)
            outOfOrder.push_back(line);
    EXPECT_EQ(outOfOrder.size(), 0u) << outOfOrder.front();
}

TEST(RecordingRates, ARecordingOfAnyLengthReadsAtItsOwnRate)
{
    const Clips c;
    ASSERT_EQ(c.h264.size(), 300u);
    ASSERT_EQ(c.mpeg4.size(), 300u);
    ASSERT_EQ(c.mpeg4Ntsc.size(), 300u);
    const double ntsc = 30000.0 / 1001;
    const Take takes[] = {
        {"MPEG-4 and G.711, 2 s", false, 50, 25},   {"MPEG-4 and G.711, 6 s", false, 150, 25},
        {"MPEG-4 and G.711, 8 s", false, 200, 25},  {"MPEG-4 and G.711, 10 s", false, 250, 25},
        {"MPEG-4 and G.711, 10 s at 29.97", false, 300, ntsc},
        {"H.264, 2 s", true, 50, 25},                {"H.264, 10 s", true, 250, 25},
        {"H.264, 10 s at 29.97", true, 300, ntsc},
        // The stamp unit's 32-bit 90 kHz clock runs over after 13 h 15 min.
        {"H.264, 10 s across the clock's wrap", true, 250, 25, 47721858 - 5000},
    };
    for (const Take& t : takes)
        CheckRate(c, t.what, Record(c, t), t.frames, t.fps);
}

// Where the stamp bits of the first or the last frame are damaged, the other
// stamps still give the rate: the damaged one is passed over.
TEST(RecordingRates, OneDamagedStampAtEitherEndSetsNoRate)
{
    const Clips c;
    const Take pes = {"", false, 250, 25}, h264 = {"", true, 250, 25, 36000000};
    const Bytes pesRecording = Record(c, pes), h264Recording = Record(c, h264);
    // Where the stamp bytes of frame n stand: PES bytes 32 to 35 of its video
    // packet; H.264 bytes 12 to 16 behind the marker of its stamp unit.
    auto pesStamp = [&](size_t n) { return FindVideoPacket(pesRecording, n) + 32; };
    std::vector<size_t> h264Stamps;
    const Bytes marker = {0, 0, 0, 1, 0x26};
    for (auto at = std::search(h264Recording.begin(), h264Recording.end(), marker.begin(), marker.end());
         at != h264Recording.end(); at = std::search(at + 1, h264Recording.end(), marker.begin(), marker.end()))
        h264Stamps.push_back(size_t(at - h264Recording.begin()) + 5 + 12);
    ASSERT_EQ(h264Stamps.size(), 250u);

    struct Damage {
        const char* what;
        const Bytes* recording;
        size_t at;
        uint8_t flip, zero;  // the bits flipped; the byte zeroed when zero is 1
    } damages[] = {
        {"PES, bit 30 of the first stamp", &pesRecording, pesStamp(0), 0x40, 0},
        {"PES, bit 31 of the last stamp", &pesRecording, pesStamp(249), 0x80, 0},
        {"PES, the first stamp zeroed", &pesRecording, pesStamp(0) + 3, 0, 1},
        {"H.264, the first stamp's high byte zeroed", &h264Recording, h264Stamps[0], 0, 1},
        {"H.264, a high bit of the last stamp", &h264Recording, h264Stamps[249], 0x40, 0},
    };
    for (const Damage& d : damages) {
        Bytes damaged = *d.recording;
        ASSERT_LT(d.at, damaged.size()) << d.what;
        damaged[d.at] = d.zero ? 0 : uint8_t(damaged[d.at] ^ d.flip);
        ASSERT_NE(damaged, *d.recording) << d.what;
        CheckRate(c, d.what, damaged, 250, 25);
    }
}

}  // namespace
