// Converting whole recordings: the media choice of a run, output paths, the
// chunk limit, and bad input and output that must fail cleanly.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "AviParser.h"
#include "RecordingBuilder.h"
#include "TempDir.h"
#include "video/PesToAviConverter.h"

namespace {

struct ConversionRun {
    TempDir dir;
    PesToAviConverter c;
    std::vector<std::string> messages;  // "caption: text"
    ConversionRun(int wantVideo, int wantAudio)
    {
        c.SetMessageHandler(
            [this](const std::string& text, const std::string& caption) { messages.push_back(caption + ": " + text); });
        c.SetMediaTypes(wantVideo, wantAudio);
    }
    int Convert(const std::string& name, const Bytes& recording)
    {
        WriteFile(dir / name, recording);
        return c.ConvertFile(dir / name);
    }
    AviSeen Avi(const std::string& name) { return ParseAvi(ReadFile(dir / name)); }
};

Bytes VideoAndAudio()
{
    Bytes b;
    for (int i = 0; i < 10; ++i) {
        Append(b, PesVideo(50 + i / 5, 0x13, Mpeg4Frame(i == 0, 20)));
        Append(b, PesAudio(Sound(80)));
    }
    return b;
}
Bytes AudioOnly()
{
    Bytes b;
    for (int i = 0; i < 10; ++i)
        Append(b, PesAudio(Sound(80)));
    return b;
}
Bytes VideoOnly() { return PesVideo(9, 0x11, Mpeg4Frame(true, 20)); }
Bytes H264WithAudioPackets()
{
    Bytes b = H264KeyGroup(0);
    Append(b, PesAudio(Sound(80)));  // taken as part of the unit, never as audio
    Append(b, H264Frame(40));
    return b;
}

std::string Streams(const AviSeen& a)
{
    std::string s;
    for (const AviStreamSeen& st : a.streams)
        s += st.strhType;
    return s;
}

TEST(ConvertFile, MediaChoiceTable)
{
    const char* noVideo = "Warning: No video data. Couldn't convert the file!";
    const char* noAudio = "Warning: No audio data. Couldn't convert the file!";
    const char* noneAtAll = "Warning: No video and audio data. Couldn't convert the file!";
    struct Case {
        const char* what;
        Bytes recording;
        int wantVideo, wantAudio;
        int result;
        const char* streams;
        const char* message;
        size_t videoChunks, audioChunks;
    } cases[] = {
        {"both, Video/Audio", VideoAndAudio(), 1, 1, 1, "vidsauds", nullptr, 10, 10},
        {"both, Video", VideoAndAudio(), 1, 0, 1, "vids", nullptr, 10, 0},
        {"both, Audio", VideoAndAudio(), 0, 1, 1, "auds", nullptr, 0, 10},
        {"audio, Video/Audio", AudioOnly(), 1, 1, 1, "auds", nullptr, 0, 10},
        {"audio, Video", AudioOnly(), 1, 0, 0, "", noVideo, 0, 0},
        {"video, Audio", VideoOnly(), 0, 1, 0, "", noAudio, 0, 0},
        {"h264, Video/Audio", H264WithAudioPackets(), 1, 1, 1, "vids", nullptr, 2, 0},
        {"h264, Audio", H264WithAudioPackets(), 0, 1, 0, "", noAudio, 0, 0},
        {"garbage, Video/Audio", Bytes(500, 0x42), 1, 1, 0, "", noneAtAll, 0, 0},
        {"empty, Video/Audio", Bytes(), 1, 1, 0, "", noneAtAll, 0, 0},
        {"pack headers only", PackHeader(), 1, 1, 0, "", noneAtAll, 0, 0},
    };
    for (const Case& k : cases) {
        ConversionRun run(k.wantVideo, k.wantAudio);
        EXPECT_EQ(run.Convert("r.pes", k.recording), k.result) << k.what;
        const bool written = access((run.dir / "r.avi").c_str(), F_OK) == 0;
        EXPECT_EQ(written, k.result == 1) << k.what;
        if (k.message)
            EXPECT_EQ(run.messages, std::vector<std::string>{k.message}) << k.what;
        else
            EXPECT_TRUE(run.messages.empty()) << k.what;
        if (!written)
            continue;
        const AviSeen a = run.Avi("r.avi");
        ASSERT_EQ(a.error, "") << k.what;
        EXPECT_EQ(Streams(a), k.streams) << k.what;
        size_t v = 0, au = 0;
        for (const AviChunkSeen& ch : a.chunks)
            (ch.id == "00dc" ? v : au)++;
        EXPECT_EQ(v, k.videoChunks) << k.what;
        EXPECT_EQ(au, k.audioChunks) << k.what;
    }
}

TEST(ConvertFile, EveryFileOfARunIsJudgedOnItsOwn)
{
    ConversionRun run(1, 1);
    EXPECT_EQ(run.Convert("a.pes", AudioOnly()), 1);
    EXPECT_EQ(run.Convert("b.pes", VideoAndAudio()), 1);
    EXPECT_EQ(run.Convert("c.pes", H264WithAudioPackets()), 1);
    EXPECT_EQ(run.Convert("d.pes", AudioOnly()), 1);  // PES again after H.264: inputCodec 0
    EXPECT_EQ(run.c.inputCodec, kCodecNone);
    EXPECT_EQ(Streams(run.Avi("a.avi")), "auds");
    EXPECT_EQ(Streams(run.Avi("b.avi")), "vidsauds");
    EXPECT_EQ(Streams(run.Avi("c.avi")), "vids");
    const AviSeen d = run.Avi("d.avi");
    EXPECT_EQ(Streams(d), "auds");
    EXPECT_EQ(d.chunks.size(), 10u);
    EXPECT_EQ(d.streams[0].strh[8], 8000u);  // 800 bytes of sound: one second
}

TEST(ConvertFile, OutputPathsAndOverwrite)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"/rec/cam1.pes", "/rec/cam1.avi"},         {"/rec.2011/cam1.pes", "/rec.2011/cam1.avi"},
                 {"/rec/cam.1.pes", "/rec/cam.1.avi"},       {"/rec.2011/cam1", "/rec.2011/cam1.avi"},
                 {"cam1.PES", "cam1.avi"},                   {"/rec/.pes", "/rec/.avi"}};
    for (const Case& k : cases)
        EXPECT_EQ(AviPathFor(k.in), k.out) << k.in;

    ConversionRun run(1, 1);
    WriteFile(run.dir / "cam.1.avi", Bytes(100000, 0x77));
    EXPECT_EQ(run.Convert("cam.1.pes", VideoOnly()), 1);
    EXPECT_EQ(run.Avi("cam.1.avi").error, "");
}

TEST(ConvertFile, KeepsTheFirst864000Chunks)
{
    ConversionRun run(0, 1);
    Bytes file;
    const Bytes packet = PesAudio(Sound(2, 0x10));
    file.reserve(packet.size() * (kMaxAviChunks + 3));
    for (int i = 0; i < kMaxAviChunks + 3; ++i)
        Append(file, packet);
    ASSERT_EQ(run.Convert("long.pes", file), 1);
    const AviSeen a = run.Avi("long.avi");
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.chunks.size(), size_t(kMaxAviChunks));
    EXPECT_EQ(a.index.size(), size_t(kMaxAviChunks));
    EXPECT_EQ(a.avih[4], uint32_t(kMaxAviChunks));
}

TEST(ConvertFile, StopsTakingChunksBeforeThe32BitSizesOverflow)
{
    ConversionRun run(1, 0);
    run.c.maxFileBytes = kHeaderBufferSize + 224 + 10 * 1000;
    Bytes file;
    for (int i = 0; i < 50; ++i)
        Append(file, PesVideo(uint32_t(i), 0x11, Mpeg4Frame(true, 500)));
    ASSERT_EQ(run.Convert("big.pes", file), 1);
    const AviSeen a = run.Avi("big.avi");
    ASSERT_EQ(a.error, "");
    EXPECT_GT(a.chunks.size(), 5u);
    EXPECT_LT(a.chunks.size(), 50u);
    EXPECT_EQ(a.avih[4], a.chunks.size());
}

TEST(ConvertFile, BadInputAndOutputFailCleanly)
{
    {
        ConversionRun run(1, 1);
        EXPECT_EQ(run.c.ConvertFile(run.dir / "missing.pes"), 0);
        mkdir((run.dir / "folder.pes").c_str(), 0755);
        EXPECT_EQ(run.c.ConvertFile(run.dir / "folder.pes"), 0);
        EXPECT_EQ(run.messages, std::vector<std::string>(2, "info: Couldn't open the file!"));
    }
    {
        // The output name is taken by a folder: it cannot be created.
        ConversionRun run(1, 1);
        mkdir((run.dir / "cam.avi").c_str(), 0755);
        EXPECT_EQ(run.Convert("cam.pes", VideoOnly()), 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{"info: Couldn't create the AVI file!"});
        EXPECT_EQ(run.c.headerBuffer, nullptr);
        // The next file of the run still converts.
        EXPECT_EQ(run.Convert("cam2.pes", VideoOnly()), 1);
    }
    {
        // A full disk: the broken output is removed and the failure reported.
        ConversionRun run(1, 1);
        ASSERT_EQ(symlink("/dev/full", (run.dir / "cam.avi").c_str()), 0);
        EXPECT_EQ(run.Convert("cam.pes", VideoAndAudio()), 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{"info: Couldn't write the AVI file!"});
        EXPECT_NE(access((run.dir / "cam.avi").c_str(), F_OK), 0);
    }
    {
        // A recording named .avi would be overwritten by its own output.
        ConversionRun run(1, 1);
        const Bytes rec = VideoOnly();
        EXPECT_EQ(run.Convert("self.avi", rec), 0);
        EXPECT_EQ(ReadFile(run.dir / "self.avi"), rec);
    }
    {
        // Truncated and malformed recordings convert what they hold.
        ConversionRun run(1, 1);
        Bytes cut = VideoAndAudio();
        cut.resize(cut.size() - 50);
        EXPECT_EQ(run.Convert("cut.pes", cut), 1);
        EXPECT_EQ(run.Avi("cut.avi").error, "");
        Bytes shortVideo = {0, 0, 1, 0xE0, 0, 2, 0x81, 0x80};  // too short for a stamp
        Append(shortVideo, {0, 0, 1, 0xE0});
        EXPECT_EQ(run.Convert("short.pes", shortVideo), 1);
        EXPECT_EQ(run.Avi("short.avi").error, "");
        Bytes h264 = H264KeyGroup(0);
        h264.resize(12);  // the stamp unit is missing
        EXPECT_EQ(run.Convert("h.pes", h264), 1);
        EXPECT_EQ(run.Avi("h.avi").error, "");
    }
}

}  // namespace
