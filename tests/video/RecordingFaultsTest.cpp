// Real streams made by ffmpeg in recordings of the kinds devices leave behind:
// a missing stamp unit, a stream without stamps, Motion-JPEG whose pictures
// hold start code patterns, zero-filled tails and holes, stamps that jump.
// Each AVI file is read back with ffprobe and ffmpeg.
#include <gtest/gtest.h>

#include <string>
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
    ASSERT_EQ(Md5Of(dir / "small.m4v"), "3748a2bfaa8f002016d93c7801d22385") << "another ffmpeg: the kept hashes do not apply";
    ASSERT_EQ(Md5Of(dir / "big.m4v"), "08b61e107b90f9b84d70bb14e12fc4a3") << "another ffmpeg: the kept hashes do not apply";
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
    } cases[] = {
        {"ffmpeg MPEG-4 with sound", &withSound, 1, 1, "fd762b45c5a34b2b52db3eba76adf67f"},
        {"ffmpeg MPEG-4 with sound, video only", &withSound, 1, 0, "037e6a31f6bde09a0fe34b1bf59d9c61"},
        {"ffmpeg MPEG-4 frames over 64 KiB", &bigOnly, 1, 1, "e8b557633852761008657ac2da7cafa1"},
        {"made MPEG-4 with sound", &made, 1, 1, "e6d40669a543b8b4bf7e38117869548f"},
    };
    for (const Case& k : cases) {
        WriteFile(dir / "rec.pes", *k.recording);
        const Outcome o = Convert(dir / "rec.pes", k.wantVideo, k.wantAudio);
        EXPECT_EQ(o.result, kConvertDone) << k.what;
        EXPECT_TRUE(o.messages.empty()) << k.what;
        const Bytes avi = ReadFile(dir / "rec.avi");
        const AviSeen a = ParseAvi(avi);
        ASSERT_EQ(a.error, "") << k.what;
        WriteFile(dir / "movi.bin", Bytes(avi.begin() + a.moviOffset, avi.end()));
        EXPECT_EQ(Md5Of(dir / "movi.bin"), k.md5) << k.what;
    }
}

}  // namespace
