// Converting whole recordings: the media choice of a run, output paths, the
// chunk limit, and bad input and output that must fail cleanly.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>

#include <gtest/gtest.h>

#include "AviParser.h"
#include "MediaPacketizer.h"
#include "RecordingBuilder.h"
#include "TempDir.h"
#include "platform/RegularFile.h"
#include "platform/Trace.h"
#include "video/PesToAviConverter.h"

namespace {

// Converts whole recordings through ConvertFile and checks the result code, the message shown, the
// trace lines, the converter's state and the AVI left on disk. ConversionRun holds one converter
// with a directory of its own, so a test can convert several files in turn and see whether state
// carries over from one to the next. Limits are shrunk through c.limits to reach the ends of an
// AVI file with small recordings, and WithFileSizeLimit makes writes fail. TraceLines and
// WithFileSizeLimit change settings of the whole process and undo them when done.
struct ConversionRun {
    // Declared first, so it is destroyed last and the directory outlives the converter.
    TempDir dir;
    PesToAviConverter c;
    std::vector<std::string> messages;  // "caption: text"
    ConversionRun(int wantVideo, int wantAudio)
    {
        // The handler keeps this, so a ConversionRun must stay where it was built and not be
        // copied or moved.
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

// The diagnostic lines of a conversion, through the trace sink (never the
// terminal unless the user asks for them).
struct TraceLines {
    std::vector<std::string> lines;
    TraceLines()
    {
        // The sink holds this as well; without the reset in the destructor, a later trace line
        // would go to a dead object.
        SetTraceSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~TraceLines() { SetTraceSink(nullptr); }
};

// Frames and sounds alternate, which the test with a limit of 8 chunks relies on; stamps 50 and 51
// cover five frames each.
Bytes VideoAndAudio()
{
    Bytes b;
    for (int i = 0; i < 10; ++i) {
        Append(b, PesVideo(50 + i / 5, 0x13, Mpeg4Frame(i == 0, 20)));
        Append(b, PesAudio(Sound(80)));
    }
    return b;
}
// Ten packets of 80 bytes without any video: the 800 bytes that dwLength is checked against.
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

// fn with writes past limit bytes failing (EFBIG), as on a full disk.
int WithFileSizeLimit(rlim_t limit, const std::function<int()>& fn)
{
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With the default action SIGXFSZ would end the test program; ignored, the write returns EFBIG
    // instead.
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, because an ordinary process could not raise the hard one again.
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    // fn has to return normally, since the two lines below restore the process.
    const int result = fn();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldSignal);
    return result;
}

std::string Streams(const AviSeen& a)
{
    std::string s;
    // Types in file order without separators: a file with both gives vidsauds.
    for (const AviStreamSeen& st : a.streams)
        s += st.strhType;
    return s;
}

TEST(ConvertFile, MediaChoiceTable)
{
    const char* noVideo = "Warning: No video data. Couldn't convert the file!";
    const char* noAudio = "Warning: No audio data. Couldn't convert the file!";
    const char* noneAtAll = "Warning: No video and audio data. Couldn't convert the file!";
    // message is null when the converter must say nothing; the two counts are of chunks in the
    // output.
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
    // Asking for Video/Audio is met by whichever kind there is, with no message; a warning comes
    // only when nothing that was asked for is found.
    for (const Case& k : cases) {
        ConversionRun run(k.wantVideo, k.wantAudio);
        EXPECT_EQ(run.Convert("r.pes", k.recording), k.result) << k.what;
        const bool written = access((run.dir / "r.avi").c_str(), F_OK) == 0;
        // A failed conversion must leave no AVI file behind.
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
        // Any id but 00dc counts as sound, as that is 01wb beside video and 00wb alone.
        for (const AviChunkSeen& ch : a.chunks)
            (ch.id == "00dc" ? v : au)++;
        EXPECT_EQ(v, k.videoChunks) << k.what;
        EXPECT_EQ(au, k.audioChunks) << k.what;
    }
}

TEST(ConvertFile, EveryFileOfARunIsJudgedOnItsOwn)
{
    // One converter takes all four files, in an order where each file gains or loses a stream
    // against the one before it.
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
    EXPECT_EQ(d.streams[0].strh[8], 800u);  // 800 bytes of sound
}

// What the converter tells of a file (its length, its frame count, what ended
// its copy) is of that file alone: one that fails tells nothing of the one before.
TEST(ConvertFile, AFailedFileTellsNothingOfTheFileBefore)
{
    ConversionRun run(1, 1);
    // Video and sound alternate, so 8 chunks are 4 of each; those four frames share stamp 50,
    // which makes 1 second.
    run.c.limits.chunks = 8;
    ASSERT_EQ(run.Convert("cut.pes", VideoAndAudio()), kConvertFirstPart);
    EXPECT_EQ(run.c.videoFrameCount, 4);
    EXPECT_EQ(run.c.durationSeconds, 1);
    EXPECT_EQ(run.c.firstPartCause, FirstPartCause::Chunks);
    // One file fails when opened and the other for its content; only the second is written, so
    // missing.pes stays missing.
    for (const char* failing : {"missing.pes", "garbage.pes"}) {
        if (failing[0] == 'g')
            WriteFile(run.dir / failing, Bytes(500, 0x42));
        EXPECT_EQ(run.c.ConvertFile(run.dir / failing), kConvertFailed) << failing;
        EXPECT_EQ(run.c.videoFrameCount, 0) << failing;
        EXPECT_EQ(run.c.durationSeconds, 0) << failing;
        EXPECT_EQ(run.c.firstPartCause, FirstPartCause::None) << failing;
    }
}

TEST(ConvertFile, OutputPathsAndOverwrite)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"/rec/cam1.pes", "/rec/cam1.avi"},         {"/rec.2011/cam1.pes", "/rec.2011/cam1.avi"},
                 {"/rec/cam.1.pes", "/rec/cam.1.avi"},       {"/rec.2011/cam1", "/rec.2011/cam1.avi"},
                 {"cam1.PES", "cam1.avi"},                   {"/rec/.pes", "/rec/.avi"}};
    // Only the last dot in the last part of the path starts an extension: rec.2011 stays whole,
    // cam.1 keeps its .1, and a name without a dot simply gains .avi.
    for (const Case& k : cases)
        EXPECT_EQ(AviPathFor(k.in), k.out) << k.in;

    ConversionRun run(1, 1);
    // Far longer than the new output: bytes left over from it would break the RIFF size check in
    // ParseAvi.
    WriteFile(run.dir / "cam.1.avi", Bytes(100000, 0x77));
    EXPECT_EQ(run.Convert("cam.1.pes", VideoOnly()), 1);
    EXPECT_EQ(run.Avi("cam.1.avi").error, "");
}

TEST(ConvertFile, KeepsTheFirst864000ChunksAndSaysSo)
{
    ConversionRun run(0, 1);
    Bytes file;
    // 864000 packets of 2 bytes are 1728000 bytes, 216 seconds at 8000 a second; the three packets
    // more take the recording just past that, so its length rounds up to 217.
    const Bytes packet = PesAudio(Sound(2, 0x10));
    file.reserve(packet.size() * (kMaxAviChunks + 3));
    for (int i = 0; i < kMaxAviChunks + 3; ++i)
        Append(file, packet);
    ASSERT_EQ(run.Convert("long.pes", file), kConvertFirstPart);
    const AviSeen a = run.Avi("long.avi");
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.chunks.size(), size_t(kMaxAviChunks));
    EXPECT_EQ(a.index.size(), size_t(kMaxAviChunks));
    EXPECT_EQ(a.avih[4], uint32_t(kMaxAviChunks));
    // Two bytes of sound a chunk: 216 of 216.0015 seconds (what it holds
    // rounded down, the recording's length up).
    EXPECT_EQ(run.messages, std::vector<std::string>{"Warning: The AVI file holds only the first 216 of 217 seconds "
                                                     "of the recording: an AVI file holds at most 864000 video frames "
                                                     "and sound packets."});
}

TEST(ConvertFile, StopsTakingChunksBeforeThe32BitSizesOverflow)
{
    ConversionRun run(1, 0);
    // The limit leaves 10000 bytes beyond kHeaderBufferSize + 224, not enough for 20 chunks of 8 +
    // 500, so part of the 50 frames has to stay out.
    run.c.limits.fileBytes = kHeaderBufferSize + 224 + 10 * 1000;
    Bytes file;
    for (int i = 0; i < 50; ++i)
        Append(file, PesVideo(uint32_t(i), 0x11, Mpeg4Frame(true, 500)));
    ASSERT_EQ(run.Convert("big.pes", file), kConvertFirstPart);
    const AviSeen a = run.Avi("big.avi");
    ASSERT_EQ(a.error, "");
    // The exact count is left open; it has to be a real part, and the header must agree with it.
    EXPECT_GT(a.chunks.size(), 5u);
    EXPECT_LT(a.chunks.size(), 50u);
    EXPECT_EQ(a.avih[4], a.chunks.size());
    ASSERT_EQ(run.messages.size(), 1u);
    // The text speaks of 4 GiB although the limit was lowered, because it names the kind of limit
    // and not the value set.
    EXPECT_NE(run.messages[0].find("cannot be larger than 4 GiB"), std::string::npos) << run.messages[0];
}

// 20 seconds at 25 frames a second with sound; a limit ends the copy after
// 201 frames, the first 8 seconds (8.04).
TEST(ConvertFile, ALimitKeepsTheFirstPartWithItsOwnDurationAndRate)
{
    constexpr int kFrames = 500, kKept = 201, kFrameBytes = 500;
    Bytes pes, h264;
    for (int i = 0; i < kFrames; ++i) {
        // Frame 201, counted from 0, is the first one not kept. Its 5000 bytes matter under the
        // unit bound of 4000; under the normal bound it is simply a larger frame.
        const bool big = i == kKept;  // over the shrunk unit bound
        const Bytes frame = Mpeg4Frame(i % 25 == 0, big ? 5000 : kFrameBytes);
        Append(pes, big ? media::PesVideoOpen(uint32_t(100 + i / 25), 0x23, frame)
                        : PesVideo(uint32_t(100 + i / 25), 0x23, frame));
        Append(pes, PesAudio(Sound(320)));
        const uint32_t ms = 7000 + uint32_t(i) * 40;
        // The subtracted 55 and 31 make up for what the helpers add, so each unit comes to 500
        // bytes in the file.
        Append(h264, i % 25 == 0 ? H264KeyGroup(ms, 352, 288, big ? 5000 : kFrameBytes - 55)
                                 : H264Frame(ms, big ? 5000 : kFrameBytes - 31, 352, 288));
    }
    const char* fileSize = "Warning: The AVI file holds only the first 8 of 20 seconds of the recording: an AVI "
                           "file cannot be larger than 4 GiB.";
    const char* chunks = "Warning: The AVI file holds only the first 8 of 20 seconds of the recording: an AVI file "
                         "holds at most 864000 video frames and sound packets.";
    const char* tooLarge = "Warning: The AVI file holds only the first 8 seconds of the recording: the recording has "
                           "a frame larger than 16 MiB there.";
    struct Case {
        const char* what;
        const Bytes* recording;
        int wantVideo, wantAudio;
        // In the order file bytes, chunks, bytes of one unit.
        ConvertLimits limits;
        const char* message;
        int videoChunks, audioChunks;
    };
    // Every chunk is 8 + 500 bytes: 201 of them, the movi list, its end and a full index.
    const int64_t fits201 = kHeaderBufferSize + 224 + 12 + 201 * (8 + kFrameBytes) + 13;
    // Every row is set to stop after the same 201 frames or sounds. With sound beside the video
    // the chunk limit doubles to 402, because each frame brings one sound chunk; the other two
    // limits of a row stay out of reach.
    const Case cases[] = {
        {"h264, file size", &h264, 1, 1, {fits201, kMaxAviChunks, kMaxUnitBytes}, fileSize, kKept, 0},
        {"h264, chunks", &h264, 1, 1, {0xFFFFFFFFLL, kKept, kMaxUnitBytes}, chunks, kKept, 0},
        {"h264, frame over the bound", &h264, 1, 1, {0xFFFFFFFFLL, kMaxAviChunks, 4000}, tooLarge, kKept, 0},
        {"pes video, chunks", &pes, 1, 0, {0xFFFFFFFFLL, kKept, kMaxUnitBytes}, chunks, kKept, 0},
        {"pes both, chunks", &pes, 1, 1, {0xFFFFFFFFLL, 2 * kKept, kMaxUnitBytes}, chunks, kKept, kKept},
        {"pes audio, chunks", &pes, 0, 1, {0xFFFFFFFFLL, kKept, kMaxUnitBytes}, chunks, 0, kKept},
        {"pes both, frame over the bound", &pes, 1, 1, {0xFFFFFFFFLL, kMaxAviChunks, 4000}, tooLarge, kKept, kKept},
    };
    for (const Case& k : cases) {
        ConversionRun run(k.wantVideo, k.wantAudio);
        run.c.limits = k.limits;
        EXPECT_EQ(run.Convert("r.pes", *k.recording), kConvertFirstPart) << k.what;
        // A frame over the bound gives a text without the total of 20 seconds.
        EXPECT_EQ(run.messages, std::vector<std::string>{k.message}) << k.what;
        const AviSeen a = run.Avi("r.avi");
        ASSERT_EQ(a.error, "") << k.what;
        int v = 0, au = 0;
        for (const AviChunkSeen& ch : a.chunks)
            (ch.id == "00dc" ? v : au)++;
        EXPECT_EQ(v, k.videoChunks) << k.what;
        EXPECT_EQ(au, k.audioChunks) << k.what;
        // Stamps 100 to 107 carry 25 kept frames each and 108 only one; that last, cut second must
        // not lower the rate. The kept sound is 201 * 320 = 64320 bytes.
        for (const AviStreamSeen& st : a.streams) {
            if (st.strhType == "vids")
                EXPECT_EQ(st.strh[6], 25u) << k.what;  // the rate of what it holds
            else
                EXPECT_EQ(st.strh[8], uint32_t(kKept) * 320) << k.what;  // the sound kept
        }
    }
}

TEST(ConvertFile, ReadsEveryByteOncePerPass)
{
    // H.264 has one pass; PES a scan for its streams, then the copy.
    Bytes h264, pes;
    // Six units of 300000 bytes and 54 of 20000 come to about 2.9 MB, so one pass too many would
    // go far over the slack allowed below.
    for (int i = 0; i < 60; ++i) {
        const uint32_t ms = uint32_t(i) * 40;
        Append(h264, i % 10 == 0 ? H264KeyGroup(ms, 640, 480, 300000) : H264Frame(ms, 20000));
        Append(pes, media::PesVideoOpen(uint32_t(i / 25), 0x11, Mpeg4Frame(i % 10 == 0, i % 10 == 0 ? 300000 : 20000)));
        Append(pes, PesAudio(Sound(320)));
    }
    // Zeros written up to the end of the file (a preallocated one) are read
    // by the first pass that meets them, and by no other.
    const size_t tail = size_t(8) << 20;
    Bytes pesTail = pes;
    pesTail.resize(pes.size() + tail, 0);
    struct Case {
        const char* what;
        const Bytes* recording;
        int passes;
        size_t zeros;
    } cases[] = {{"h264", &h264, 1, 0}, {"pes", &pes, 2, 0}, {"pes, zeros behind", &pesTail, 2, tail}};
    for (const Case& k : cases) {
        ConversionRun run(1, 1);
        WriteFile(run.dir / "r.pes", *k.recording);
        // Taken after the recording is written, so that only the conversion lies between the two
        // readings; the count is for the whole process.
        const int64_t before = BytesRead();
        ASSERT_GE(before, 0) << "/proc/self/io";
        ASSERT_EQ(run.c.ConvertFile(run.dir / "r.pes"), kConvertDone) << k.what;
        // As an example of the upper bound, the pes file with zeros may cost twice its data, its 8
        // MiB of zeros once, and two read pieces.
        const int64_t read = BytesRead() - before, data = int64_t(k.recording->size() - k.zeros);
        EXPECT_GE(read, int64_t(k.recording->size())) << k.what;
        // The copy pass looks into the zeros for up to a read piece before it skips them.
        const int64_t slack = k.zeros ? int64_t(RecordingReader::kReadSize) * 2 : 65536;
        EXPECT_LE(read, k.passes * data + int64_t(k.zeros) + slack) << k.what;
    }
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
        TraceLines traces;
        mkdir((run.dir / "cam.avi").c_str(), 0755);
        EXPECT_EQ(run.Convert("cam.pes", VideoOnly()), 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{"info: Couldn't create the AVI file!"});
        EXPECT_EQ(traces.lines,
                  std::vector<std::string>{"error: file create error " + run.dir / "cam.avi" + ": Is a directory\n"});
        // The header buffer must be gone after a failed create as well, and the converter usable
        // for the next file.
        EXPECT_EQ(run.c.headerBuffer, nullptr);
        // The next file of the run still converts.
        EXPECT_EQ(run.Convert("cam2.pes", VideoOnly()), 1);
    }
    {
        // A full disk: the broken output is removed and the failure reported.
        ConversionRun run(1, 1);
        TraceLines traces;
        // Written before the limit is set, which would apply to the recording too.
        WriteFile(run.dir / "cam.pes", VideoAndAudio());
        EXPECT_EQ(WithFileSizeLimit(1024, [&] { return run.c.ConvertFile(run.dir / "cam.pes"); }), 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{"info: Couldn't write the AVI file!"});
        EXPECT_EQ(traces.lines, std::vector<std::string>{"error: file write error " + run.dir / "cam.avi" + "\n"});
        EXPECT_NE(access((run.dir / "cam.avi").c_str(), F_OK), 0);
    }
    {
        // A recording named .avi would be overwritten by its own output.
        ConversionRun run(1, 1);
        const Bytes rec = VideoOnly();
        // The output path for self.avi is self.avi itself; the conversion is refused and the
        // recording stays byte for byte the same.
        EXPECT_EQ(run.Convert("self.avi", rec), 0);
        EXPECT_EQ(ReadFile(run.dir / "self.avi"), rec);
    }
    {
        // Truncated and malformed recordings convert what they hold.
        ConversionRun run(1, 1);
        Bytes cut = VideoAndAudio();
        // Cuts into the last sound packet, which has 80 bytes of sound.
        cut.resize(cut.size() - 50);
        EXPECT_EQ(run.Convert("cut.pes", cut), 1);
        EXPECT_EQ(run.Avi("cut.avi").error, "");
        Bytes shortVideo = {0, 0, 1, 0xE0, 0, 2, 0x81, 0x80};  // too short for a stamp
        // A second start code that ends right after its id.
        Append(shortVideo, {0, 0, 1, 0xE0});
        EXPECT_EQ(run.Convert("short.pes", shortVideo), 1);
        EXPECT_EQ(run.Avi("short.avi").error, "");
        Bytes h264 = H264KeyGroup(0);
        h264.resize(12);  // the stamp unit is missing: nothing to keep
        EXPECT_EQ(run.Convert("h.pes", h264), 0);
        EXPECT_NE(access((run.dir / "h.avi").c_str(), F_OK), 0);
        // One message for three conversions: the two that held something usable gave none.
        EXPECT_EQ(run.messages, std::vector<std::string>{"Warning: No video and audio data. Couldn't convert the file!"});
    }
}

// What a failed conversion tells of its files: whether the recording or the
// AVI file failed, the system's error and the words for it; a failure of the
// content is none of these, and the next conversion starts clean.
TEST(ConvertFile, FileFailuresSayWhatFailedAndWhy)
{
    struct Case {
        const char* what;
        // Each case prepares its own files in a new ConversionRun and returns the result of the
        // conversion.
        std::function<int(ConversionRun&)> convert;
        // True when the AVI file failed, false for the recording or when no file failed.
        bool output;
        // The errno of the failure, or 0 when no system call failed, as when the converter itself
        // refuses an output path.
        int error;
        std::string reason;
    } cases[] = {
        {"missing recording", [](ConversionRun& r) { return r.c.ConvertFile(r.dir / "missing.pes"); }, false, ENOENT,
         "No such file or directory"},
        {"folder as a recording",
         [](ConversionRun& r) {
             mkdir((r.dir / "folder.pes").c_str(), 0755);
             return r.c.ConvertFile(r.dir / "folder.pes");
         },
         false, EINVAL, OpenFailureReason(EINVAL)},
        {"output name taken by a folder",
         [](ConversionRun& r) {
             mkdir((r.dir / "cam.avi").c_str(), 0755);
             return r.Convert("cam.pes", VideoOnly());
         },
         true, EISDIR, "Is a directory"},
        {"write fails",
         [](ConversionRun& r) {
             WriteFile(r.dir / "cam.pes", VideoAndAudio());
             return WithFileSizeLimit(1024, [&] { return r.c.ConvertFile(r.dir / "cam.pes"); });
         },
         true, EFBIG, "File too large"},
        {"recording named as its output", [](ConversionRun& r) { return r.Convert("self.avi", VideoOnly()); }, true, 0,
         "the AVI file would replace the recording itself"},
        {"no streams", [](ConversionRun& r) { return r.Convert("junk.pes", Bytes(500, 0x42)); }, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConversionRun run(1, 1);
        EXPECT_EQ(c.convert(run), 0);
        EXPECT_EQ(run.c.fileFailure.output, c.output);
        EXPECT_EQ(run.c.fileFailure.error, c.error);
        EXPECT_EQ(run.c.fileFailure.reason, c.reason);
        // The same converter goes on, so the reason left by the failure has to be cleared by the
        // next conversion.
        EXPECT_EQ(run.Convert("next.pes", VideoAndAudio()), 1);
        EXPECT_EQ(run.c.fileFailure.reason, "");
    }
}

}  // namespace
