// The conversion of one recording: find its kind and streams, judge it against
// the run's media choice, then one pass for the start stamp and the picture
// size and one copy pass that drives the writer through Process.
#include "video/PesToAviConverter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/MessageSink.h"
#include "platform/RegularFile.h"
#include "platform/Trace.h"
#include "video/StampRate.h"

namespace {

constexpr const char* kCannotOpen = "Couldn't open the file!";
constexpr const char* kNoVideo = "No video data. Couldn't convert the file!";
constexpr const char* kNoAudio = "No audio data. Couldn't convert the file!";
// The original said nothing in these cases; an administrator needs to know.
constexpr const char* kNoStreams = "No video and audio data. Couldn't convert the file!";
constexpr const char* kCannotCreate = "Couldn't create the AVI file!";
constexpr const char* kCannotWrite = "Couldn't write the AVI file!";
constexpr const char* kTooLarge = "The recording has a frame larger than 16 MiB. Couldn't convert the file!";
constexpr const char* kFirstPartFileSize =
    "The AVI file holds only the first %lld of %lld seconds of the recording: an AVI file cannot be larger "
    "than 4 GiB.";
constexpr const char* kFirstPartChunks =
    "The AVI file holds only the first %lld of %lld seconds of the recording: an AVI file holds at most "
    "864000 video frames and sound packets.";
constexpr const char* kFirstPartTooLarge =
    "The AVI file holds only the first %lld seconds of the recording: the recording has a frame larger than "
    "16 MiB there.";
constexpr const char* kFirstPartChanged =
    "The AVI file holds only the first %lld seconds of the recording: the recording became shorter while it "
    "was converted.";
constexpr const char* kChanged = "The recording became shorter while it was converted. Couldn't convert the file!";

bool IsVideoId(int id) { return (id >> 4) == 0xE || (id >> 4) == 0xD; }
bool IsAudioId(int id) { return (id >> 4) == 0xC; }

// Reads a big-endian 32-bit field of a packet; bytes past its end read as 0.
uint32_t Be32At(const uint8_t* d, int length, int offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | (offset + i < length ? d[offset + i] : 0);
    return v;
}

// The stamp fields of an H.264 unit, from its stamp unit (or from its first
// byte when FindPrivateNal finds none); bytes past the unit read as 0.
struct UnitStamp {
    uint32_t value = 0;  // at 90 kHz
    int width = 0, height = 0;
    bool found = false;  // the unit has its stamp unit, fields and all
};

UnitStamp StampOfUnit(const uint8_t* unit, int length)
{
    const int at = PesToAviConverter::FindPrivateNal(unit, length);
    UnitStamp s;
    s.found = at != 0 && at + 21 <= length;
    uint8_t f[21] = {};
    for (int i = 0; i < 21 && at + i < length; ++i)
        f[i] = unit[at + i];
    s.value = PesToAviConverter::ReadStampValue(f);
    s.width = ((f[17] & 0x7F) << 8) + f[18];
    s.height = ((f[19] & 0x7F) << 8) + f[20];
    return s;
}

// Whether a PES packet goes on: one that the end of the file cut short does
// not, but for the sound it holds (every byte of it is a sample).
bool Whole(const MediaPacket& p)
{
    return !p.cutShort || ((p.data[3] >> 4) == 0xC && p.length > 32);
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

std::string AviPathFor(const std::string& recordingPath)
{
    const size_t slash = recordingPath.rfind('/');
    const size_t dot = recordingPath.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return recordingPath.substr(0, dot) + ".avi";
    return recordingPath + ".avi";
}

void PesToAviConverter::Message(const char* text, const char* caption)
{
    if (messageHandler_)
        messageHandler_(text, caption);
    else
        ShowMessageBox(text, MessageIcon::None);
}

void PesToAviConverter::NoteFileFailure(bool output, int error, const std::string& reason)
{
    if (!fileFailure.reason.empty())
        return;  // the first says why
    fileFailure.output = output;
    fileFailure.error = error;
    fileFailure.reason = reason.empty() ? std::strerror(error ? error : EIO) : reason;
}

void PesToAviConverter::SetMediaTypes(int video, int audio)
{
    wantVideo = video;
    wantAudio = audio;
    headerBuffer.reset();
    headerCursor = 0;
    durationSeconds = 0;
    videoFrameCount = 0;
    h264ReadPos = 0;
    h264FileLength = 0;
}

int PesToAviConverter::Process(int operation, AviStreamSlot* slots, const void* argument)
{
    switch (operation) {
    case 1: {
        if (headerBuffer)
            return kProcessAlreadyOpen;
        headerBuffer.reset(new uint8_t[kHeaderBufferSize]);
        headerCursor = 0;
        const char* path = static_cast<const char*>(argument);
        for (int i = 0; i < kStreamSlots; ++i) {
            AviStreamSlot& slot = slots[i];
            if (!slot.hasVideo && !slot.hasAudio)
                continue;
            if (!CreateStreamFile(slot, path)) {
                DiscardStreamFiles(slots);
                return kProcessFileError;
            }
            WriteRiffHeader(slot);
            WriteHeaderList(slot);
        }
        return kProcessDone;
    }
    case 2: {
        const MediaPacket& packet = *static_cast<const MediaPacket*>(argument);
        const uint8_t* d = packet.data;
        AviStreamSlot& slot = slots[0];
        const bool startOk =
            inputCodec == kCodecH264 || (packet.length >= 4 && d[0] == 0 && d[1] == 0 && d[2] == 1);
        if (!slot.hasVideo && !slot.hasAudio)
            return kProcessNoStream;
        if (!startOk)
            return kProcessNotPes;
        if (inputCodec != kCodecH264) {
            const int id = d[3];
            if (!IsVideoId(id) && !IsAudioId(id))
                return kProcessNotPes;
            if (IsVideoId(id) && !slot.hasVideo)
                return kProcessNoStream;
            if (IsAudioId(id) && !slot.hasAudio)
                return kProcessNoStream;
        }
        if (slot.videoChunks + slot.audioChunks >= ChunkLimit() || !slot.file)
            return kProcessFull;
        // Room for this chunk, its pad, the movi list's end and a full index:
        // every size in the file must stay a 32-bit number.
        const AviChunk c = DescribeChunk(slot, inputCodec, d, packet.length);
        const int64_t pos = slot.filePos;
        if (pos + 12 + 8 + c.length + 1 + 4 + kHeaderBufferSize > limits.fileBytes)
            return kProcessFull;
        WriteMoviChunk(slot, d, packet.length);
        slot.moviPending = 0;
        return kProcessDone;
    }
    case 3: {
        bool failed = false;
        for (int i = 0; i < kStreamSlots; ++i) {
            AviStreamSlot& slot = slots[i];
            if ((!slot.hasVideo && !slot.hasAudio) || !slot.file)
                continue;
            FinishMoviList(slot);
            WriteIndex(slot);
            FinishStreamFile(slot);
            failed = failed || slot.writeFailed;
        }
        headerBuffer.reset();
        headerCursor = 0;
        return failed ? kProcessFileError : kProcessDone;
    }
    default:
        return kProcessBadOperation;
    }
}

int PesToAviConverter::ChunkLimit() const { return limits.chunks < kMaxAviChunks ? limits.chunks : kMaxAviChunks; }

int PesToAviConverter::ConvertFile(std::string path)
{
    int width = 720, height = 480;
    fileFailure = {};
    h264ReadPos = 0;
    h264FileLength = 0;
    // Nothing of the file before is told of this one, whatever becomes of it.
    durationSeconds = 0;
    videoFrameCount = 0;
    firstPartCause = FirstPartCause::None;
    std::vector<AviStreamSlot> slots(kStreamSlots);
    bool fileVideo = false, fileAudio = false;
    int codec = kCodecNone, audioPayloadSize = 0;

    // A regular file only, opened without waiting: a pipe would hold the worker for good.
    FILE* in = OpenRegularFile(path.c_str(), 0);
    if (!in) {
        const int error = errno;
        NoteFileFailure(false, error, OpenFailureReason(error));
        Message(kCannotOpen, "info");
        return kConvertFailed;
    }
    struct Closer {
        FILE* f;
        ~Closer() { fclose(f); }
    } closer{in};

    // The reader holds the recording to the length it has now: one that ends
    // before it has changed under the conversion.
    RecordingReader reader(in, limits.unitBytes);
    MediaPacket packet;
    if (DetectH264(reader) == kCodecH264) {
        fileVideo = true;
        codec = kCodecH264;
        inputCodec = kCodecH264;
        h264FileLength = GetFileLength(reader);
    } else {
        // A packet over the limit ends this scan; the copy pass stops there too.
        reader.Rewind();
        while (ReadPesPacket(reader, &packet)) {
            if (!Whole(packet))
                continue;
            const uint8_t* d = packet.data;
            const int id = d[3];
            if ((id >> 4) == 0xE) {
                fileVideo = true;
                codec = kCodecMpeg4;
            } else if ((id >> 4) == 0xD) {
                fileVideo = true;
                codec = kCodecMotionJpeg;
            } else if (IsAudioId(id)) {
                fileAudio = true;
                const int field = packet.length >= 6 ? (d[4] << 8) | d[5] : 0;
                audioPayloadSize = field > 26 ? field - 26 : 0;
            }
        }
        inputCodec = codec;
    }
    reader.Rewind();

    bool video = fileVideo, audio = fileAudio;
    if (wantVideo && !wantAudio) {
        if (!fileVideo) {
            Message(reader.Shrunk() ? kChanged : kNoVideo, "Warning");
            return kConvertFailed;
        }
        audio = false;
    } else if (!wantVideo && wantAudio) {
        if (!fileAudio) {
            Message(reader.Shrunk() ? kChanged : kNoAudio, "Warning");
            return kConvertFailed;
        }
        video = false;
    }
    if (!video && !audio) {
        Message(reader.Shrunk() ? kChanged : kNoStreams, "Warning");
        return kConvertFailed;
    }

    AviStreamSlot& slot = slots[0];
    slot.videoCodec = codec;
    slot.hasVideo = video;
    slot.hasAudio = audio;
    slot.width = width;
    slot.height = height;
    slot.fps = 30;
    slot.audioRate = 8000;
    slot.audioPayloadSize = audioPayloadSize;
    slot.audioFormatCode = kAudioFormatMuLaw;

    const std::string outPath = AviPathFor(path);
    if (SameFile(path, outPath)) {
        NoteFileFailure(true, 0, "the AVI file would replace the recording itself");
        Message(kCannotCreate, "info");
        return kConvertFailed;
    }

    // First pass: the picture size, from the first frame that tells it. An
    // H.264 stream without a single stamp unit is no recording.
    if (inputCodec == kCodecH264) {
        bool stamped = false;
        while (!stamped && ReadH264Unit(reader, &packet)) {
            const UnitStamp s = StampOfUnit(packet.data, packet.length);
            if (packet.cutShort || !s.found)
                continue;
            stamped = true;
            slot.width = s.width;
            slot.height = s.height;
        }
        if (!stamped) {
            const bool failed = reader.Failed();
            Message(failed ? kCannotOpen : reader.Shrunk() ? kChanged : reader.TooLarge() ? kTooLarge : kNoStreams,
                    failed ? "info" : "Warning");
            return kConvertFailed;
        }
    } else {
        while (ReadPesPacket(reader, &packet)) {
            const uint8_t* d = packet.data;
            if (IsVideoId(d[3]) && Whole(packet)) {
                if (packet.length > 40 && PictureSizeFromCode(d[40], width, height)) {
                    slot.width = width;
                    slot.height = height;
                }
                break;
            }
        }
    }
    if (Process(1, slots.data(), outPath.c_str()) != kProcessDone) {
        Message(kCannotCreate, "info");
        return kConvertFailed;
    }

    // Copy pass, from the first byte again. The rate comes from the stamps of
    // what the AVI file takes: when one of its limits ends the copy, the rest
    // is still read, for the recording's own length only.
    reader.Rewind();
    h264ReadPos = 0;
    FirstPartCause cut = FirstPartCause::None;
    StampRate stamps(inputCodec == kCodecH264 ? 90000 : 1);
    int64_t frames = 0;                     // of the whole recording
    int64_t soundBytes = 0, keptSound = 0;  // of the whole recording, of what the copy took
    for (;;) {
        bool isVideo = true, hasStamp = false;
        uint32_t stamp = 0;
        int64_t sound = 0;
        if (inputCodec == kCodecH264) {
            if (!ReadH264Unit(reader, &packet))
                break;
            if (packet.cutShort)
                continue;
            // A unit whose stamp unit is missing tells no time.
            const UnitStamp unitStamp = StampOfUnit(packet.data, packet.length);
            hasStamp = unitStamp.found;
            stamp = unitStamp.value;
        } else {
            if (!ReadPesPacket(reader, &packet))
                break;
            if (!Whole(packet))
                continue;
            const int id = packet.data[3];
            if (IsVideoId(id)) {
                if (packet.length >= 36) {
                    stamp = Be32At(packet.data, packet.length, 32);
                    hasStamp = true;
                }
            } else if (IsAudioId(id)) {
                isVideo = false;
                sound = packet.length > 32 ? packet.length - 32 : 0;
            } else {
                continue;
            }
        }
        frames += isVideo;
        soundBytes += sound;
        if (cut == FirstPartCause::None) {
            const int r = Process(2, slots.data(), &packet);
            if (r == kProcessFull) {
                cut = slot.videoChunks + slot.audioChunks >= ChunkLimit() ? FirstPartCause::Chunks
                                                                          : FirstPartCause::FileSize;
            } else {
                keptSound += sound;
                if (r == kProcessDone && isVideo && hasStamp)
                    stamps.Add(stamp);
            }
        }
    }
    const bool readFailed = reader.Failed();
    if (cut == FirstPartCause::None && reader.TooLarge())
        cut = FirstPartCause::TooLarge;
    if (cut == FirstPartCause::None && reader.Shrunk())
        cut = FirstPartCause::RecordingChanged;
    const bool kept = slot.videoChunks + slot.audioChunks > 0;

    if (slot.hasVideo) {
        const VideoRate rate = stamps.Rate(slot.videoChunks, keptSound);
        slot.videoRate = rate.rate;
        slot.videoScale = rate.scale;
    }
    // Lengths in whole seconds, of the video at its rate or of the sound at
    // 8000 bytes a second: what the AVI file holds rounded down, the
    // recording's own length rounded up, so neither is overstated.
    auto seconds = [&](int64_t videoFrames, int64_t sound, bool up) {
        const uint64_t rate = slot.videoRate ? slot.videoRate : uint64_t(slot.fps);
        const uint64_t scale = slot.videoRate ? slot.videoScale : 1;
        const uint64_t num = slot.hasVideo ? uint64_t(videoFrames) * scale : uint64_t(sound);
        const uint64_t den = slot.hasVideo ? rate : 8000;
        const int64_t s = int64_t((num + (up ? den - 1 : 0)) / den);
        return s < 1 ? int64_t(1) : s;
    };
    durationSeconds = seconds(slot.videoChunks, slot.audioBytes, false);
    const int64_t recordingSeconds = seconds(frames, soundBytes, true);

    // A copy that is not to be kept is dropped unfinished: whatever stood at
    // the output name stays as it was.
    const bool drop = readFailed || !kept;
    if (drop)
        DiscardStreamFiles(slots.data());
    if (readFailed || (!drop && Process(3, slots.data(), nullptr) != kProcessDone)) {
        Trace("error: file write error %s\n", outPath.c_str());
        Message(readFailed ? kCannotOpen : kCannotWrite, "info");
        return kConvertFailed;
    }
    if (!kept) {
        // Nothing of the recording could be read (a stream without stamps, say).
        Message(cut == FirstPartCause::None               ? kNoStreams
                : cut == FirstPartCause::TooLarge         ? kTooLarge
                : cut == FirstPartCause::RecordingChanged ? kChanged
                                                          : kCannotWrite,
                "Warning");
        return kConvertFailed;
    }
    firstPartCause = cut;
    if (cut == FirstPartCause::None)
        return kConvertDone;
    char text[300];
    if (cut == FirstPartCause::TooLarge || cut == FirstPartCause::RecordingChanged)
        snprintf(text, sizeof text, cut == FirstPartCause::TooLarge ? kFirstPartTooLarge : kFirstPartChanged,
                 (long long)durationSeconds);
    else
        snprintf(text, sizeof text, cut == FirstPartCause::Chunks ? kFirstPartChunks : kFirstPartFileSize,
                 (long long)durationSeconds, (long long)recordingSeconds);
    Message(text, "Warning");
    return kConvertFirstPart;
}
