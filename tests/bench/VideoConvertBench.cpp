// Converting recordings of each kind (about 590 MB each) beside ffmpeg's stream
// copy of the same stream into an AVI file and a plain cp of the recording, in
// one run: median of five, warm cache, dirty pages synced before each timing.
// The recordings are built from streams that ffmpeg encodes here, repeated;
// one of them again with a preallocated tail of zeros.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/video/MediaPacketizer.h"
#include "tests/video/TempDir.h"
#include "tests/video/ToolRun.h"
#include "video/PesToAviConverter.h"

namespace {

// The write loops test this limit before a frame, not inside one, so a recording ends with the
// first whole frame that brings it to 560 * 2^20 = 587,202,560 bytes or more.
constexpr int64_t kRecordingBytes = int64_t(560) << 20;
constexpr int kClipFrames = 250;  // ten seconds at 25 frames a second
// The cast comes before the shift because 4 << 30 does not fit in a 32-bit int.
constexpr int64_t kZeroTailBytes = int64_t(4) << 30;

// Runs ffmpeg with args, appends the output path last, where ffmpeg expects it, and gives the
// file's bytes after deleting it. A failed run is only recorded as a test failure and does not
// stop the caller, which therefore checks the number of frames or bytes before it uses them.
Bytes Encode(const TempDir& dir, const std::string& name, const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back(dir / name);
    const ToolResult r = RunTool(all);
    EXPECT_TRUE(r.ok()) << "ffmpeg (scripts/install-deps.sh installs it): " << r.err;
    Bytes b = ReadFile(dir / name);
    std::filesystem::remove(dir / name);
    return b;
}

// Owns a stdio file for its lifetime and counts the bytes handed to Put, which the loops below use
// as their end condition. The destructor's fclose flushes the buffer, so an Output must be
// destroyed before another reader opens the file.
struct Output {
    FILE* f;
    int64_t bytes = 0;
    explicit Output(const std::string& path) : f(fopen(path.c_str(), "wb")) {}
    ~Output() { fclose(f); }
    void Put(const Bytes& b)
    {
        fwrite(b.data(), 1, b.size(), f);
        bytes += int64_t(b.size());
    }
};

// Measures wall time rather than this process's CPU time, so that the work of ffmpeg and cp, which
// run as separate programs, counts as well, their start-up included.
double Seconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Row {
    double project = 0, ffmpeg = 0, cp = 0;
};

// Times the three, each five times in turn, and gives the medians.
Row Measure(const TempDir& dir, const std::string& recording, const std::vector<std::string>& ffmpegInputs)
{
    // ConvertFile is given only the recording, so the name of its result has to come from
    // AviPathFor; it is needed to delete that file between rounds.
    const std::string avi = AviPathFor(recording), ffmpegAvi = dir / "ffmpeg.avi", copy = dir / "copy.pes";
    std::vector<double> project, ffmpeg, cp;
    PesToAviConverter c;
    std::vector<std::string> messages;
    // Messages pile up over the rounds and are not cleared, so one message in the first round also
    // fails the check in the later ones.
    c.SetMessageHandler([&](const std::string& text, const std::string&) { messages.push_back(text); });
    std::vector<std::string> ffmpegArgs = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    // Order matters to ffmpeg: options apply to the next file named. The inputs with their own
    // options come first, then "-c copy -f avi", then the output path they belong to.
    ffmpegArgs.insert(ffmpegArgs.end(), ffmpegInputs.begin(), ffmpegInputs.end());
    for (const char* a : {"-c", "copy", "-f", "avi"})
        ffmpegArgs.push_back(a);
    ffmpegArgs.push_back(ffmpegAvi);
    for (int round = 0; round < 5; ++round) {
        // Deleted before the first timing, so that a round creates its outputs anew and the cost
        // of freeing the old ones falls outside the measurements.
        for (const std::string& out : {avi, ffmpegAvi, copy})
            std::filesystem::remove(out);
        sync();
        c.SetMediaTypes(1, 1);
        int result = 0;
        project.push_back(Seconds([&] { result = c.ConvertFile(recording); }));
        EXPECT_EQ(result, kConvertDone);
        // The streamed front() is evaluated only when the expectation fails, which is when the
        // list has an element.
        EXPECT_TRUE(messages.empty()) << messages.front();
        // Without this, the AVI file just written by the converter could still be going to disk
        // during ffmpeg's timing and slow it; the sync before cp does the same for ffmpeg's
        // output.
        sync();
        ToolResult f;
        ffmpeg.push_back(Seconds([&] { f = RunTool(ffmpegArgs); }));
        EXPECT_TRUE(f.ok()) << f.err;
        sync();
        ToolResult k;
        cp.push_back(Seconds([&] { k = RunTool({"cp", recording, copy}); }));
        EXPECT_TRUE(k.ok()) << k.err;
    }
    for (const std::string& out : {avi, ffmpegAvi, copy})
        std::filesystem::remove(out);
    // Takes its list by value, so sorting leaves the caller's untouched. With five rounds the
    // index is 5 / 2 = 2, the third smallest time.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(project), median(ffmpeg), median(cp)};
}

void Report(const char* what, int64_t bytes, const Row& r)
{
    // MB here are decimal: a recording of 587,202,560 bytes prints as 587.
    std::printf("%-52s %4lld MB: project %.2f s, ffmpeg -c copy %.2f s, cp %.2f s; "
                "project/ffmpeg %.2fx, project/cp %.2fx\n",
                what, (long long)(bytes / 1000000), r.project, r.ffmpeg, r.cp, r.project / r.ffmpeg, r.project / r.cp);
    // Shows a finished line at once, as the next kind can take long to build and measure.
    std::fflush(stdout);
    const std::string key = std::string(what).substr(0, std::string(what).find(','));
    testing::Test::RecordProperty(key + " project/ffmpeg", std::to_string(r.project / r.ffmpeg));
    testing::Test::RecordProperty(key + " project/cp", std::to_string(r.project / r.cp));
}

}  // namespace

// The blocks are independent: each encodes a clip, repeats it into a recording, measures, and
// deletes its large files before the next begins, so the disk holds the files of one kind at a
// time.
TEST(VideoConvertBench, EachKindBesideFfmpegStreamCopyAndCp)
{
    TempDir dir;
    const std::string noise1080 = "testsrc2=s=1920x1080:r=25,noise=alls=12:allf=t";

    {
        // H.264 1080p at 20 Mb/s, key frames of 300 to 500 KB.
        const auto frames = media::H264Frames(
            Encode(dir, "clip.h264",
                   {"-f", "lavfi", "-i", noise1080, "-frames:v", std::to_string(kClipFrames), "-c:v", "libx264",
                    "-preset", "ultrafast", "-b:v", "20M", "-maxrate", "20M", "-bufsize", "20M", "-bf", "0", "-g",
                    "50", "-x264-params", "scenecut=0", "-f", "h264"}));
        // Must hold before the loop, which takes n % frames.size() and would divide by zero on an
        // empty list.
        ASSERT_EQ(frames.size(), size_t(kClipFrames));
        // The second file holds the same frames without the stamp units, as the plain H.264 stream
        // that ffmpeg reads.
        const std::string recording = dir / "h264.pes", stream = dir / "h264.h264";
        int64_t bytes = 0;
        {
            // The inner scope closes both files before Measure reads them; the byte count is
            // copied out at its end because rec does not outlive it.
            Output rec(recording), es(stream);
            for (uint32_t n = 0; rec.bytes < kRecordingBytes; ++n) {
                const media::H264AccessUnit& f = frames[n % frames.size()];
                rec.Put(f.parameterSets);
                // The time advances by 40 per frame, 1000 / 25, and follows n rather than the
                // place in the clip, so it does not jump back when the clip repeats: frame 250 is
                // the clip's first again but gets 1000 + 250 * 40 = 11000.
                rec.Put(media::StampUnit(1000 + n * 40, 1920, 1080));
                rec.Put(f.rest);
                es.Put(f.parameterSets);
                es.Put(f.rest);
            }
            bytes = rec.bytes;
        }
        Report("H.264 1080p 20 Mb/s", bytes,
               Measure(dir, recording, {"-f", "h264", "-framerate", "25", "-i", stream}));
        std::filesystem::remove(recording);
        std::filesystem::remove(stream);
    }
    {
        // MPEG-4 704 x 576 with G.711 sound, every packet with its length.
        const auto frames = media::Mpeg4Frames(
            Encode(dir, "clip.m4v",
                   {"-f", "lavfi", "-i", "testsrc2=s=704x576:r=25", "-frames:v", std::to_string(kClipFrames),
                    "-c:v", "mpeg4", "-q:v", "4", "-g", "25", "-bf", "0", "-f", "m4v"}));
        const Bytes sound = Encode(dir, "clip.ul",
                                   {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000", "-t", "10", "-ac",
                                    "1", "-c:a", "pcm_mulaw", "-f", "mulaw"});
        ASSERT_EQ(frames.size(), size_t(kClipFrames));
        // G.711 takes one byte a sample, so one frame's time is 8000 / 25 = 320 bytes, and ten
        // seconds are 250 * 320 = 80,000.
        ASSERT_EQ(sound.size(), size_t(kClipFrames) * 320);
        const std::string recording = dir / "mpeg4.pes", stream = dir / "mpeg4.m4v", ulaw = dir / "mpeg4.ul";
        int64_t bytes = 0;
        {
            Output rec(recording), es(stream), snd(ulaw);
            for (uint32_t n = 0; rec.bytes < kRecordingBytes; ++n) {
                const Bytes& f = frames[n % frames.size()];
                // A PES length field has 16 bits. A frame above 65,535 - 35 = 65,500 bytes ends
                // the test here instead of getting a length that does not fit.
                ASSERT_LE(f.size() + 35, 0xFFFFu);
                // Picture and sound use the same index, so they stay together when the clip
                // repeats: n = 251 gives index 1, bytes 320 up to 640 of the sound.
                const Bytes s(sound.begin() + long(n % frames.size()) * 320,
                              sound.begin() + long(n % frames.size() + 1) * 320);
                // Integer division gives whole seconds: frames 0 to 24 carry 100, frame 25 carries
                // 101.
                rec.Put(PesVideo(100 + n / 25, 0x25, f));
                rec.Put(PesAudio(s));
                es.Put(f);
                snd.Put(s);
            }
            bytes = rec.bytes;
        }
        // Picture and sound are separate raw files for ffmpeg, so the options before each -i
        // describe that file, and the two -map options take the video from the first and the audio
        // from the second.
        const std::vector<std::string> ffmpegInputs = {"-f", "m4v",  "-framerate", "25", "-i", stream, "-f",
                                                       "mulaw", "-ar", "8000", "-ac", "1",  "-i", ulaw,
                                                       "-map", "0:v", "-map", "1:a"};
        Report("PES MPEG-4 704x576 + G.711, explicit lengths", bytes, Measure(dir, recording, ffmpegInputs));
        // The same recording in a preallocated file: 4 GiB of zeros behind it,
        // a hole on the disk (as a device's file system may keep them).
        ASSERT_EQ(truncate(recording.c_str(), bytes + kZeroTailBytes), 0);
        // Only the recording grew; ffmpeg's inputs are the same files as before. The tail
        // therefore bears on the converter's and cp's times, and the size shown is 587 + 4294 MB,
        // about 4882.
        Report("PES MPEG-4 704x576 + G.711, 4 GiB sparse zero tail", bytes + kZeroTailBytes,
               Measure(dir, recording, ffmpegInputs));
        for (const std::string& p : {recording, stream, ulaw})
            std::filesystem::remove(p);
    }
    {
        // MPEG-4 1080p, frames of about 340 KB in packets of length field 0.
        const auto frames = media::Mpeg4Frames(
            Encode(dir, "clip.m4v",
                   {"-f", "lavfi", "-i", "testsrc2=s=1920x1080:r=25,noise=alls=8:allf=t", "-frames:v",
                    std::to_string(kClipFrames), "-c:v", "mpeg4", "-q:v", "4", "-g", "25", "-bf", "0", "-f", "m4v"}));
        ASSERT_EQ(frames.size(), size_t(kClipFrames));
        const std::string recording = dir / "open.pes", stream = dir / "open.m4v";
        int64_t bytes = 0;
        {
            Output rec(recording), es(stream);
            for (uint32_t n = 0; rec.bytes < kRecordingBytes; ++n) {
                const Bytes& f = frames[n % frames.size()];
                // Frames of this size are far beyond a 16-bit length. Length 0 does not tell where
                // the packet ends, so a reader has to find that from the data.
                rec.Put(media::PesVideoOpen(100 + n / 25, 0x11, f));
                es.Put(f);
            }
            bytes = rec.bytes;
        }
        Report("PES MPEG-4 1080p, packets of length 0", bytes,
               Measure(dir, recording, {"-f", "m4v", "-framerate", "25", "-i", stream}));
        std::filesystem::remove(recording);
        std::filesystem::remove(stream);
    }
}
