// Real streams made by ffmpeg, packetized into recordings, converted, and read
// back with ffprobe and ffmpeg: each AVI file decodes without an error, to the
// same pictures as its source stream, with the same sound bytes, and at 25
// frames a second the AVI header gives a rate of 25.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MediaPacketizer.h"
#include "MediaTools.h"
#include "video/PesToAviConverter.h"

namespace {

using namespace media;

TEST(RealMedia, EachKindDecodesToTheSourcePicturesAndSound)
{
    TempDir dir;
    const std::string clip = "testsrc2=s=320x240:r=25";
    const Bytes h264 = H264Source(dir, "clip.h264", clip, 101, {"-qp", "20"});
    Encode(dir, "clip.m4v", clip, 101, {"-c:v", "mpeg4", "-q:v", "3", "-g", "25", "-bf", "0", "-f", "m4v"});
    Encode(dir, "clip.mjpeg", clip, 101, {"-c:v", "mjpeg", "-q:v", "3", "-f", "mjpeg"});
    const Bytes sound = MuLawTone(dir, "clip.ul", "4.04");
    ASSERT_EQ(sound.size(), 101u * 320);
    const auto mpeg4 = media::Mpeg4Frames(ReadFile(dir / "clip.m4v"));
    const auto jpeg = media::JpegFrames(ReadFile(dir / "clip.mjpeg"));
    ASSERT_EQ(mpeg4.size(), 101u);
    ASSERT_EQ(jpeg.size(), 101u);

    media::PesLayout layout;
    layout.sizeCode = 0x14;  // 320 x 240
    media::PesLayout open = layout;
    open.openVideo = true;
    media::PesLayout mjpeg = layout;
    mjpeg.videoId = 0xD0;
    const std::string h264Video = "h264|video|320|240|25/1", mpeg4Video = "mpeg4|video|320|240|25/1";
    const std::string sound8k = "pcm_mulaw|audio|8000|0/0";

    const Case cases[] = {
        {"H.264", media::H264Recording(media::H264Frames(h264), 1000, 40, 320, 240), 1, 1, dir / "clip.h264",
         nullptr, {h264Video}, 101, 5},
        {"MPEG-4 and G.711", media::PesRecording(mpeg4, sound, layout), 1, 1, dir / "clip.m4v", &sound,
         {mpeg4Video, sound8k}, 101, 5},
        {"MPEG-4 in packets of length 0, video only", media::PesRecording(mpeg4, sound, open), 1, 0,
         dir / "clip.m4v", nullptr, {mpeg4Video}, 101, 5},
        {"Motion-JPEG and G.711", media::PesRecording(jpeg, sound, mjpeg), 1, 1, dir / "clip.mjpeg", &sound,
         {"mjpeg|video|320|240|25/1", sound8k}, 101, 101},
        {"G.711 alone", media::PesRecording(mpeg4, sound, layout), 0, 1, "", &sound, {sound8k}, 0, 0},
    };
    for (const Case& k : cases)
        Check(dir, k);
}

TEST(RealMedia, FramesOver256KiBConvertWhole)
{
    // Noise keeps every frame large: lossless H.264 about 300 KB, MPEG-4 over 310 KB.
    TempDir dir;
    const std::string noise = "testsrc2=s=640x480:r=25,noise=alls=40:allf=t";
    const Bytes h264 = H264Source(dir, "big.h264", "testsrc2=s=512x384:r=25,noise=alls=30:allf=t", 51, {"-qp", "0"});
    Encode(dir, "big.m4v", noise, 51, {"-c:v", "mpeg4", "-q:v", "1", "-g", "25", "-bf", "0", "-f", "m4v"});
    const auto mpeg4 = media::Mpeg4Frames(ReadFile(dir / "big.m4v"));
    ASSERT_EQ(mpeg4.size(), 51u);
    media::PesLayout layout;
    layout.sizeCode = 0x12;  // 640 x 480; a frame over 64 KiB always goes in a packet of length 0
    const Bytes sound(51 * 320, 0xFF);

    const Case cases[] = {
        {"H.264, lossless", media::H264Recording(media::H264Frames(h264), 1000, 40, 512, 384), 1, 1,
         dir / "big.h264", nullptr, {"h264|video|512|384|25/1"}, 51, 3},
        {"MPEG-4 with sound", media::PesRecording(mpeg4, sound, layout), 1, 1, dir / "big.m4v", &sound,
         {"mpeg4|video|640|480|25/1", "pcm_mulaw|audio|8000|0/0"}, 51, 3},
    };
    for (const Case& k : cases) {
        Check(dir, k);
        EXPECT_GT(Packets(dir / "rec.avi").largest, 300000u) << k.what;
    }
}

}  // namespace
