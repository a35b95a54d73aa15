// Conversion of one recording (".pes": MPEG program-stream packets, or an H.264
// byte stream with private stamp units) into one AVI 1.0 file beside it.
// No window library: the dialog drives it from its worker thread.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/ReplaceFile.h"
#include "video/RecordingReader.h"

// Codec codes of the recording and of a slot's video stream.
enum : int {
    kCodecNone = 0,
    kCodecMotionJpeg = 128,
    kCodecMpeg4 = 132,
    kCodecH264 = 133,
};

constexpr int kAudioFormatMuLaw = 144;
constexpr int kMaxAviChunks = 864000;
// One packet or unit; far above any real frame (1080p key frames are well under 2 MiB).
constexpr size_t kMaxUnitBytes = size_t(16) << 20;
// idx1 header and a full index.
constexpr int kHeaderBufferSize = 8 + 16 * kMaxAviChunks;
constexpr int kStreamSlots = 16;
// The output stream's buffer: audio chunks and chunk headers are small.
constexpr size_t kOutputBufferSize = size_t(1) << 20;

// Results of PesToAviConverter::ConvertFile.
enum : int {
    kConvertFailed = 0,
    kConvertDone = 1,
    kConvertFirstPart = 2,  // the AVI file holds the recording's first part (see FirstPartCause)
};

// What ended the copy of a recording before its end.
enum class FirstPartCause {
    None,
    FileSize,          // an AVI 1.0 file holds at most 4 GiB
    Chunks,            // and at most 864,000 chunks
    TooLarge,          // a frame over the unit bound
    RecordingChanged,  // the recording ended before the length it had when the conversion began
};

// Limits of one conversion, the program's values by default; tests shrink them.
struct ConvertLimits {
    int64_t fileBytes = 0xFFFFFFFFLL;  // AVI 1.0 sizes are 32-bit
    int chunks = kMaxAviChunks;        // index entries of one file
    size_t unitBytes = kMaxUnitBytes;  // one packet or unit
};

// Results of PesToAviConverter::Process.
enum : int {
    kProcessDone = 0,
    kProcessAlreadyOpen = 1,
    kProcessNotPes = 2,
    kProcessNoStream = 3,
    kProcessFull = 4,
    kProcessBadOperation = 5,
    kProcessFileError = 6,  // the output cannot be created or written
};

struct AviStreamSlot {
    int videoCodec = 0;
    int hasVideo = 0;
    int width = 0, height = 0;
    int fps = 0;
    int videoChunks = 0;
    int audioFormatCode = 0;
    int hasAudio = 0;
    int audioRate = 0;
    int audioPayloadSize = 0;
    int audioChunks = 0;
    FILE* file = nullptr;
    std::unique_ptr<char[]> fileBuffer;  // the stream's buffer; outlives it
    // Where file writes: beside the output name, renamed over it when whole.
    std::unique_ptr<ReplaceFile> output;
    int moviPending = 0;
    std::unique_ptr<int32_t[]> indexIsAudio, indexSize, indexOffset, indexKey;
    int64_t riffSizePos = 0, totalFramesPos = 0, moviSizePos = 0;
    // Positions of the header fields patched at close.
    int64_t microSecPerFramePos = 0, videoRatePos = 0, videoLengthPos = 0, audioLengthPos = 0;
    // The video's frame rate, videoRate / videoScale, patched at close (0 keeps the nominal `fps`).
    uint32_t videoRate = 0, videoScale = 1;
    int64_t filePos = 0;        // where the next byte goes
    int64_t audioBytes = 0;     // sound bytes written, the duration of a file without stamps
    bool writeFailed = false;   // a write or seek on the output went wrong
    int writeError = 0;         // the system's error of the first such write or seek
};

struct MediaPacket {
    int length = 0;
    const uint8_t* data = nullptr;
    bool cutShort = false;  // the end of the file came before the packet or unit was whole
};

// Twelve u32 values and rcFrame of one "strh" chunk.
struct AviStreamHeaderValues {
    uint32_t fccType = 0, fccHandler = 0, flags = 0, priorityLanguage = 0, initialFrames = 0;
    uint32_t scale = 0, rate = 0, start = 0, length = 0, suggestedBufferSize = 0;
    uint32_t quality = 0, sampleSize = 0;
    int16_t frame[4] = {0, 0, 0, 0};
};

struct BitmapInfoValues {
    uint32_t size = 0;
    int32_t width = 0, height = 0;
    uint16_t planes = 0, bitCount = 0;
    uint32_t compression = 0, sizeImage = 0;
    int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
    uint32_t clrUsed = 0, clrImportant = 0;
};

struct WaveFormatValues {
    uint16_t formatTag = 0, channels = 0;
    uint32_t samplesPerSec = 0, avgBytesPerSec = 0;
    uint16_t blockAlign = 0, bitsPerSample = 0, cbSize = 0;
};

// The picture size that a PES size code (byte 40 of the first video packet)
// names; false leaves the size as it was.
bool PictureSizeFromCode(uint8_t code, int& width, int& height);

// What one packet or unit becomes in the movi list.
struct AviChunk {
    const char* id = "00dc";
    const uint8_t* payload = nullptr;
    int length = 0;
    bool audio = false;
    bool key = false;
};
AviChunk DescribeChunk(const AviStreamSlot& slot, int inputCodec, const uint8_t* data, int length);

// The output path: the file name's extension replaced by ".avi".
std::string AviPathFor(const std::string& recordingPath);

// Why a conversion could not read its recording or make its AVI file, for the
// user: the system's error number (0 when the cause is none of the system's)
// and the words for it. An empty reason: no such failure.
struct ConvertFileFailure {
    bool output = false;  // the AVI file, else the recording
    int error = 0;
    std::string reason;
};

class PesToAviConverter {
public:
    // How the converter reports its message boxes: text and caption. Without a
    // handler they go to the message sink.
    using MessageFn = std::function<void(const std::string& text, const std::string& caption)>;

    void SetMediaTypes(int wantVideo, int wantAudio);
    int Process(int operation, AviStreamSlot* slots, const void* argument);
    int ConvertFile(std::string path);

    void SetMessageHandler(MessageFn handler) { messageHandler_ = std::move(handler); }

    // Reader (public so the tests can walk a recording unit by unit). A packet
    // or unit is handed out in the reader's block, valid until the next read;
    // 0 is also the answer at a unit over limits.unitBytes (recording.TooLarge()).
    int ReadPesPacket(RecordingReader& recording, MediaPacket* packet);
    int DetectH264(RecordingReader& recording);
    int64_t GetFileLength(RecordingReader& recording);
    int ReadH264Unit(RecordingReader& recording, MediaPacket* unit);
    static int FindPrivateNal(const uint8_t* unit, int length);
    static uint32_t ReadStampMs(const uint8_t* p);
    // The stamp as the stamp unit counts it, at 90 kHz.
    static uint32_t ReadStampValue(const uint8_t* p);

    ConvertLimits limits;

    uint32_t mainHeader[14] = {};
    AviStreamHeaderValues videoStreamHeader;
    AviStreamHeaderValues audioStreamHeader;
    BitmapInfoValues videoFormat;
    WaveFormatValues audioFormat;
    std::unique_ptr<uint8_t[]> headerBuffer;
    size_t headerCursor = 0;
    int wantVideo = 0;
    int wantAudio = 0;
    int64_t durationSeconds = 0;  // of what the last AVI file holds
    int videoFrameCount = 0;
    FirstPartCause firstPartCause = FirstPartCause::None;  // of the last ConvertFile
    int inputCodec = 0;
    int64_t h264ReadPos = 0;
    int64_t h264FileLength = 0;
    // Of the last ConvertFile: the first failure of its files.
    ConvertFileFailure fileFailure;

private:
    void Message(const char* text, const char* caption);
    void NoteFileFailure(bool output, int error, const std::string& reason);
    int ChunkLimit() const;

    // Header buffer primitives.
    void ResetBuffer() { headerCursor = 0; }
    size_t BufferedSize() const { return headerCursor; }
    void PutLE(int n, uint32_t value);
    void PatchLE(int n, uint32_t value, size_t index);
    void PutFourCC(const char* text);
    void FlushBuffer(AviStreamSlot& slot, size_t n);

    // Writer.
    bool CreateStreamFile(AviStreamSlot& slot, const char* path);
    void WriteRiffHeader(AviStreamSlot& slot);
    void WriteHeaderList(AviStreamSlot& slot);
    void BuildStreamHeaders(const AviStreamSlot& slot);
    void WriteMainHeader(AviStreamSlot& slot);
    void WriteVideoStreamList(AviStreamSlot& slot);
    void WriteAudioStreamList(AviStreamSlot& slot);
    void WriteStreamHeader(const AviStreamHeaderValues& values, AviStreamSlot& slot, int64_t* ratePos,
                           int64_t* lengthPos);
    void WriteVideoFormat();
    void WriteAudioFormat(const AviStreamSlot& slot);
    void OpenMoviList(AviStreamSlot& slot);
    void WriteMoviChunk(AviStreamSlot& slot, const uint8_t* data, int length);
    void FinishMoviList(AviStreamSlot& slot);
    void WriteIndex(AviStreamSlot& slot);
    void FinishStreamFile(AviStreamSlot& slot);
    void DiscardStreamFiles(AviStreamSlot* slots);
    int64_t FilePos(AviStreamSlot& slot);
    void WriteBytes(AviStreamSlot& slot, const void* data, size_t n);
    void SeekFile(AviStreamSlot& slot, int64_t pos);
    void PatchFile(AviStreamSlot& slot, int64_t pos, uint32_t value);

    MessageFn messageHandler_;
};
