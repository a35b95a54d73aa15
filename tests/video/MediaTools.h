// ffmpeg and ffprobe as the real-media tests use them: encoding test sources,
// and reading an AVI file back (picture hashes, decoder complaints, streams,
// packets, sound), down to one check of a whole conversion.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "AviParser.h"
#include "RecordingBuilder.h"
#include "TempDir.h"
#include "ToolRun.h"
#include "video/PesToAviConverter.h"

namespace media {

inline const char* const kNeedsFfmpeg = "ffmpeg and ffprobe are needed (scripts/install-deps.sh installs them)";

inline ToolResult Ffmpeg(std::vector<std::string> args)
{
    args.insert(args.begin(), {"ffmpeg", "-nostdin", "-v", "error", "-y"});
    return RunTool(args);
}

// Encodes `frames` pictures of a test source with the given codec arguments.
inline Bytes Encode(const TempDir& dir, const std::string& name, const std::string& source, int frames,
                    const std::vector<std::string>& codec)
{
    std::vector<std::string> args = {"-f", "lavfi", "-i", source, "-frames:v", std::to_string(frames)};
    args.insert(args.end(), codec.begin(), codec.end());
    args.push_back(dir / name);
    const ToolResult r = Ffmpeg(args);
    EXPECT_TRUE(r.ok()) << kNeedsFfmpeg << ": " << r.err;
    return ReadFile(dir / name);
}

// An H.264 stream of one slice a frame, a key frame every 25 frames.
inline Bytes H264Source(const TempDir& dir, const std::string& name, const std::string& source, int frames,
                        const std::vector<std::string>& quality)
{
    std::vector<std::string> codec = {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "0", "-g", "25",
                                      "-x264-params", "scenecut=0"};
    codec.insert(codec.end(), quality.begin(), quality.end());
    codec.insert(codec.end(), {"-f", "h264"});
    return Encode(dir, name, source, frames, codec);
}

// `seconds` of a 440 Hz tone as 8000 Hz mu-law.
inline Bytes MuLawTone(const TempDir& dir, const std::string& name, const std::string& seconds)
{
    const ToolResult r = Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000", "-t", seconds, "-ac",
                                 "1", "-c:a", "pcm_mulaw", "-f", "mulaw", dir / name});
    EXPECT_TRUE(r.ok()) << kNeedsFfmpeg << ": " << r.err;
    return ReadFile(dir / name);
}

// The pictures' hashes of the first video stream, in decoding order.
inline std::vector<std::string> FrameHashes(const TempDir& dir, const std::string& path)
{
    const ToolResult r =
        Ffmpeg({"-i", path, "-map", "0:v:0", "-fps_mode", "passthrough", "-f", "framemd5", dir / "frames.md5"});
    EXPECT_TRUE(r.ok()) << path << ": " << r.err;
    std::vector<std::string> hashes;
    const Bytes text = ReadFile(dir / "frames.md5");
    std::istringstream lines(std::string(text.begin(), text.end()));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            hashes.push_back(line.substr(line.rfind(',') + 1));
    return hashes;
}

// What ffmpeg has to say while decoding every stream of the file.
inline std::string DecodeErrors(const std::string& path)
{
    const ToolResult r = Ffmpeg({"-i", path, "-f", "null", "-"});
    return r.ok() ? r.err : "exit " + std::to_string(r.status) + ": " + r.err;
}

// "codec|type|width|height|rate" per stream (ffprobe leaves out what a stream lacks).
inline std::vector<std::string> Streams(const std::string& path)
{
    const ToolResult r = RunTool({"ffprobe", "-v", "error", "-show_entries",
                                  "stream=codec_type,codec_name,width,height,sample_rate,r_frame_rate", "-of",
                                  "compact=p=0:nk=1", path});
    EXPECT_TRUE(r.ok()) << kNeedsFfmpeg << ": " << r.err;
    std::vector<std::string> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

// Sizes and key flags of the video packets, as ffprobe reads them from the index.
struct VideoPackets {
    size_t count = 0, keys = 0, largest = 0;
    std::vector<size_t> sizes;
};
inline VideoPackets Packets(const std::string& path)
{
    const ToolResult r = RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                  "packet=size,flags", "-of", "csv=p=0", path});
    EXPECT_TRUE(r.ok()) << r.err;
    VideoPackets p;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;
        ++p.count;
        p.sizes.push_back(size_t(std::stoul(line)));
        p.largest = std::max(p.largest, p.sizes.back());
        p.keys += line.find('K') != std::string::npos;
    }
    return p;
}

inline Bytes SoundOf(const TempDir& dir, const std::string& avi)
{
    const ToolResult r = Ffmpeg({"-i", avi, "-map", "0:a:0", "-c", "copy", "-f", "mulaw", dir / "sound.ul"});
    EXPECT_TRUE(r.ok()) << r.err;
    return ReadFile(dir / "sound.ul");
}

inline std::string Md5Of(const std::string& path)
{
    const ToolResult r = RunTool({"md5sum", path});
    EXPECT_TRUE(r.ok()) << r.err;
    return r.out.substr(0, 32);
}

// The first video stream's rates as ffprobe gives them: the stream's own
// (dwRate / dwScale) and the average over its length.
struct VideoRates {
    double stream = 0, average = 0;
};
inline double Ratio(const std::string& fraction)
{
    const size_t slash = fraction.find('/');
    const double num = std::stod(fraction.substr(0, slash));
    const double den = slash == std::string::npos ? 1 : std::stod(fraction.substr(slash + 1));
    return den ? num / den : 0;
}
inline VideoRates RatesOf(const std::string& path)
{
    const ToolResult r = RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                  "stream=r_frame_rate,avg_frame_rate", "-of", "csv=p=0", path});
    EXPECT_TRUE(r.ok()) << r.err;
    const size_t comma = r.out.find(',');
    if (!r.ok() || comma == std::string::npos)
        return {};
    return {Ratio(r.out.substr(0, comma)), Ratio(r.out.substr(comma + 1))};
}

// The lines ffmpeg warns with while it decodes every stream of the file.
inline std::vector<std::string> DecodeWarnings(const std::string& path)
{
    const ToolResult r = RunTool({"ffmpeg", "-nostdin", "-v", "warning", "-i", path, "-f", "null", "-"});
    std::vector<std::string> lines;
    std::istringstream in(r.err);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    if (!r.ok())
        lines.push_back("exit " + std::to_string(r.status));
    return lines;
}

// What ffprobe warns about while it reads the file's headers and index.
inline std::string ProbeWarnings(const std::string& path)
{
    const ToolResult r = RunTool({"ffprobe", "-v", "warning", path});
    return r.ok() ? r.err : "exit " + std::to_string(r.status) + ": " + r.err;
}

struct Case {
    std::string what;
    Bytes recording;
    int wantVideo = 1, wantAudio = 1;
    std::string source;  // the source video stream's file, when the AVI has video
    const Bytes* sound = nullptr;
    std::vector<std::string> streams;
    size_t frames = 0, keys = 0;
};

// The AVI file decodes without a complaint to the source's pictures and
// sound, and its headers give what it holds.
inline void CheckAvi(const TempDir& dir, const std::string& avi, const Case& k)
{
    const AviSeen a = ParseAvi(ReadFile(avi));
    EXPECT_EQ(a.error, "");
    EXPECT_EQ(DecodeErrors(avi), "");
    EXPECT_EQ(Streams(avi), k.streams);
    for (const AviStreamSeen& s : a.streams)
        EXPECT_EQ(s.strh[8], s.strhType == "vids" ? k.frames : k.sound ? k.sound->size() : 0) << s.strhType;
    if (!k.source.empty()) {
        // (Without video, ffprobe always guesses the length from the bit rate.)
        EXPECT_EQ(ProbeWarnings(avi), "");
        const std::vector<std::string> source = FrameHashes(dir, k.source);
        EXPECT_EQ(source.size(), k.frames);
        EXPECT_EQ(FrameHashes(dir, avi), source);
        const VideoPackets p = Packets(avi);
        EXPECT_EQ(p.count, k.frames);
        EXPECT_EQ(p.keys, k.keys);
    }
    if (k.sound) {
        EXPECT_TRUE(SoundOf(dir, avi) == *k.sound);
    }
}

// The whole of the recording converted: result 1, no message, then CheckAvi.
inline void Check(const TempDir& dir, const Case& k, const std::string& written = "")
{
    SCOPED_TRACE(k.what);
    const std::string pes = written.empty() ? dir / "rec.pes" : written, avi = AviPathFor(pes);
    if (written.empty())
        WriteFile(pes, k.recording);
    PesToAviConverter c;
    std::vector<std::string> messages;
    c.SetMessageHandler([&](const std::string& text, const std::string&) { messages.push_back(text); });
    c.SetMediaTypes(k.wantVideo, k.wantAudio);
    ASSERT_EQ(c.ConvertFile(pes), kConvertDone) << (messages.empty() ? "" : messages.front());
    EXPECT_TRUE(messages.empty()) << messages.front();
    CheckAvi(dir, avi, k);
}

}  // namespace media
