// The AVI 1.0 writer: RIFF "AVI " with one header list, one movi list and an
// idx1 index. Headers, chunk headers and the index go out of the header buffer
// in one write each; chunk data goes from the reader's block through the
// stream's own large buffer, so that the file takes few, large writes.
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/Trace.h"
#include "video/PesToAviConverter.h"

namespace {

uint32_t FourCC(const char* t)
{
    return uint32_t(uint8_t(t[0])) | (uint32_t(uint8_t(t[1])) << 8) | (uint32_t(uint8_t(t[2])) << 16) |
           (uint32_t(uint8_t(t[3])) << 24);
}

uint32_t CodecFourCC(int codec, bool handler)
{
    switch (codec) {
    case kCodecMpeg4: return FourCC(handler ? "divx" : "XVID");
    case kCodecMotionJpeg: return FourCC("MJPG");
    case kCodecH264: return FourCC("H264");
    default: return 0;
    }
}

// Closes the slot's output (its temporary file goes unless it was committed)
// and frees what the slot held for it.
void ReleaseStreamFile(AviStreamSlot& slot)
{
    slot.output.reset();  // before the buffer its stream still uses
    slot.file = nullptr;
    slot.fileBuffer.reset();
    slot.indexIsAudio.reset();
    slot.indexSize.reset();
    slot.indexOffset.reset();
    slot.indexKey.reset();
}

}  // namespace

AviChunk DescribeChunk(const AviStreamSlot& slot, int inputCodec, const uint8_t* d, int length)
{
    AviChunk c;
    const int nibble = length > 3 ? d[3] >> 4 : 0;
    if (inputCodec == kCodecH264 || nibble == 0xE || nibble == 0xD) {
        if (inputCodec == kCodecH264) {
            c.payload = d;
            c.length = length;
        } else {
            // Frame data: behind the PES header, up to the last non-zero byte.
            const int begin = length > 8 ? 9 + d[8] : length;
            int end = length;
            while (end > begin && d[end - 1] == 0)
                --end;
            c.payload = d + (begin < length ? begin : length);
            c.length = end > begin ? end - begin : 0;
        }
        switch (slot.videoCodec) {
        case kCodecMpeg4: c.key = c.length > 3 && c.payload[3] == 0x00; break;
        case kCodecMotionJpeg: c.key = true; break;
        case kCodecH264: c.key = length > 4 && d[4] == 0x67; break;
        default: c.key = false;
        }
        return c;
    }
    // Sound from byte 32 to the end of this packet.
    c.audio = true;
    c.key = true;
    c.id = slot.hasVideo ? "01wb" : "00wb";
    c.payload = d + (length > 32 ? 32 : length);
    c.length = length > 32 ? length - 32 : 0;
    return c;
}

void PesToAviConverter::PutLE(int n, uint32_t value)
{
    for (int i = 0; i < n && headerCursor < size_t(kHeaderBufferSize); ++i)
        headerBuffer[headerCursor++] = uint8_t(value >> (8 * i));
}

void PesToAviConverter::PatchLE(int n, uint32_t value, size_t index)
{
    for (int i = 0; i < n && index + i < size_t(kHeaderBufferSize); ++i)
        headerBuffer[index + i] = uint8_t(value >> (8 * i));
}

void PesToAviConverter::PutFourCC(const char* text) { PutLE(4, FourCC(text)); }

void PesToAviConverter::FlushBuffer(AviStreamSlot& slot, size_t n) { WriteBytes(slot, headerBuffer.get(), n); }

// The file position is kept here, not asked of the stream for every chunk.
void PesToAviConverter::WriteBytes(AviStreamSlot& slot, const void* data, size_t n)
{
    if (n && fwrite(data, 1, n, slot.file) != n && !slot.writeFailed) {
        slot.writeError = errno;
        slot.writeFailed = true;
    }
    slot.filePos += int64_t(n);
}

int64_t PesToAviConverter::FilePos(AviStreamSlot& slot) { return slot.filePos; }

void PesToAviConverter::SeekFile(AviStreamSlot& slot, int64_t pos)
{
    if (fseeko(slot.file, pos, SEEK_SET) != 0 && !slot.writeFailed) {
        slot.writeError = errno;
        slot.writeFailed = true;
    }
    slot.filePos = pos;
}

void PesToAviConverter::PatchFile(AviStreamSlot& slot, int64_t pos, uint32_t value)
{
    const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    SeekFile(slot, pos);
    WriteBytes(slot, b, 4);
}

bool PesToAviConverter::CreateStreamFile(AviStreamSlot& slot, const char* path)
{
    // A link at the output name is replaced, never followed, and a failed
    // conversion leaves whatever stood there. Only an earlier AVI is worth the
    // wait for the disk: a new one is made again from its recording.
    slot.output = std::make_unique<ReplaceFile>(path, ReplaceKind::Plain, ReplaceSync::WhenReplacing);
    slot.file = slot.output->file();
    if (!slot.file) {
        Trace("error: file create error %s: %s\n", path, slot.output->reason().c_str());
        NoteFileFailure(true, slot.output->error(), slot.output->reason());
        slot.output.reset();
        return false;
    }
    slot.fileBuffer = std::make_unique_for_overwrite<char[]>(kOutputBufferSize);
    setvbuf(slot.file, slot.fileBuffer.get(), _IOFBF, kOutputBufferSize);
    slot.filePos = 0;
    slot.indexIsAudio.reset(new int32_t[kMaxAviChunks]);
    slot.indexSize.reset(new int32_t[kMaxAviChunks]);
    slot.indexOffset.reset(new int32_t[kMaxAviChunks]);
    slot.indexKey.reset(new int32_t[kMaxAviChunks]);
    slot.moviPending = 1;
    slot.videoChunks = 0;
    slot.audioChunks = 0;
    slot.audioBytes = 0;
    slot.writeFailed = false;
    slot.writeError = 0;
    return true;
}

void PesToAviConverter::WriteRiffHeader(AviStreamSlot& slot)
{
    ResetBuffer();
    PutFourCC("RIFF");
    slot.riffSizePos = FilePos(slot) + int64_t(BufferedSize());
    PutLE(4, 0);
    PutFourCC("AVI ");
    FlushBuffer(slot, BufferedSize());
}

void PesToAviConverter::BuildStreamHeaders(const AviStreamSlot& slot)
{
    const bool video = slot.hasVideo != 0;
    const uint32_t values[14] = {
        video && slot.fps > 0 ? uint32_t(1000000.0 / slot.fps + 0.99) : video ? 0u : 1000u,
        video ? 0u : 8000u,
        0,
        video ? 0x110u : 0x810u,
        0,  // total frames, patched at close
        0,
        video ? uint32_t(1 + slot.hasAudio) : 1u,
        video ? 0u : 26880u,
        video ? uint32_t(slot.width) : 0u,
        video ? uint32_t(slot.height) : 0u,
        0, 0, 0, 0};
    std::memcpy(mainHeader, values, sizeof mainHeader);

    videoStreamHeader = AviStreamHeaderValues{};
    videoStreamHeader.fccType = FourCC("vids");
    videoStreamHeader.fccHandler = CodecFourCC(slot.videoCodec, true);
    videoStreamHeader.scale = 1;
    videoStreamHeader.rate = slot.fps > 0 ? uint32_t(slot.fps + 0.99) : 0;
    videoStreamHeader.quality = 10000;
    videoStreamHeader.frame[2] = int16_t(slot.width);
    videoStreamHeader.frame[3] = int16_t(slot.height);

    videoFormat = BitmapInfoValues{};
    videoFormat.size = 40;
    videoFormat.width = slot.width;
    videoFormat.height = slot.height;
    videoFormat.planes = 1;
    videoFormat.bitCount = 24;
    videoFormat.compression = CodecFourCC(slot.videoCodec, false);
    videoFormat.sizeImage = uint32_t(slot.width) * 3u * uint32_t(slot.height);

    audioStreamHeader = AviStreamHeaderValues{};
    audioStreamHeader.fccType = FourCC("auds");
    audioStreamHeader.scale = 1;
    audioStreamHeader.rate = uint32_t(slot.audioRate);
    audioStreamHeader.length = 26880;
    audioStreamHeader.suggestedBufferSize = 26880;
    audioStreamHeader.sampleSize = 1;

    audioFormat = WaveFormatValues{7, 1, 8000, 8000, 1, 8, 0};
}

void PesToAviConverter::WriteMainHeader(AviStreamSlot& slot)
{
    PutFourCC("avih");
    PutLE(4, 56);
    slot.microSecPerFramePos = FilePos(slot) + int64_t(BufferedSize());
    for (int i = 0; i < 4; ++i)
        PutLE(4, mainHeader[i]);
    slot.totalFramesPos = FilePos(slot) + int64_t(BufferedSize());
    for (int i = 4; i < 14; ++i)
        PutLE(4, mainHeader[i]);
}

void PesToAviConverter::WriteStreamHeader(const AviStreamHeaderValues& v, AviStreamSlot& slot, int64_t* ratePos,
                                          int64_t* lengthPos)
{
    PutFourCC("strh");
    PutLE(4, 56);
    PutLE(4, v.fccType);
    PutLE(4, v.fccHandler);
    PutLE(4, v.flags);
    PutLE(4, v.priorityLanguage);
    PutLE(4, v.initialFrames);
    PutLE(4, v.scale);
    if (ratePos)
        *ratePos = FilePos(slot) + int64_t(BufferedSize());
    PutLE(4, v.rate);
    PutLE(4, v.start);
    if (lengthPos)
        *lengthPos = FilePos(slot) + int64_t(BufferedSize());
    PutLE(4, v.length);
    PutLE(4, v.suggestedBufferSize);
    PutLE(4, v.quality);
    PutLE(4, v.sampleSize);
    for (int16_t edge : v.frame)
        PutLE(2, uint16_t(edge));
}

void PesToAviConverter::WriteVideoFormat()
{
    const BitmapInfoValues& f = videoFormat;
    PutFourCC("strf");
    PutLE(4, 40);
    PutLE(4, f.size);
    PutLE(4, uint32_t(f.width));
    PutLE(4, uint32_t(f.height));
    PutLE(2, f.planes);
    PutLE(2, f.bitCount);
    PutLE(4, f.compression);
    PutLE(4, f.sizeImage);
    PutLE(4, uint32_t(f.xPelsPerMeter));
    PutLE(4, uint32_t(f.yPelsPerMeter));
    PutLE(4, f.clrUsed);
    PutLE(4, f.clrImportant);
}

void PesToAviConverter::WriteAudioFormat(const AviStreamSlot&)
{
    const WaveFormatValues& f = audioFormat;
    PutFourCC("strf");
    PutLE(4, 18);
    PutLE(2, f.formatTag);
    PutLE(2, f.channels);
    PutLE(4, f.samplesPerSec);
    PutLE(4, f.avgBytesPerSec);
    PutLE(2, f.blockAlign);
    PutLE(2, f.bitsPerSample);
    PutLE(2, f.cbSize);
}

void PesToAviConverter::WriteVideoStreamList(AviStreamSlot& slot)
{
    const size_t start = BufferedSize();
    PutFourCC("LIST");
    PutLE(4, 0);
    PutFourCC("strl");
    WriteStreamHeader(videoStreamHeader, slot, &slot.videoRatePos, &slot.videoLengthPos);
    WriteVideoFormat();
    PatchLE(4, uint32_t(BufferedSize() - start - 8), start + 4);
}

void PesToAviConverter::WriteAudioStreamList(AviStreamSlot& slot)
{
    const size_t start = BufferedSize();
    PutFourCC("LIST");
    PutLE(4, 0);
    PutFourCC("strl");
    WriteStreamHeader(audioStreamHeader, slot, nullptr, &slot.audioLengthPos);
    WriteAudioFormat(slot);
    PatchLE(4, uint32_t(BufferedSize() - start - 8), start + 4);
}

void PesToAviConverter::WriteHeaderList(AviStreamSlot& slot)
{
    ResetBuffer();
    PutFourCC("LIST");
    PutLE(4, 0);
    PutFourCC("hdrl");
    BuildStreamHeaders(slot);
    WriteMainHeader(slot);
    if (slot.hasVideo)
        WriteVideoStreamList(slot);
    if (slot.hasAudio)
        WriteAudioStreamList(slot);
    PatchLE(4, uint32_t(BufferedSize() - 8), 4);
    FlushBuffer(slot, BufferedSize());
}

void PesToAviConverter::OpenMoviList(AviStreamSlot& slot)
{
    ResetBuffer();
    PutFourCC("LIST");
    slot.moviSizePos = FilePos(slot) + int64_t(BufferedSize());
    PutLE(4, 0);
    PutFourCC("movi");
    FlushBuffer(slot, BufferedSize());
}

void PesToAviConverter::WriteMoviChunk(AviStreamSlot& slot, const uint8_t* data, int length)
{
    if (slot.moviPending)
        OpenMoviList(slot);
    const AviChunk c = DescribeChunk(slot, inputCodec, data, length);

    ResetBuffer();
    PutFourCC(c.id);
    PutLE(4, uint32_t(c.length));
    FlushBuffer(slot, BufferedSize());

    const int n = slot.videoChunks + slot.audioChunks;
    slot.indexIsAudio[n] = c.audio ? 1 : 0;
    slot.indexSize[n] = c.length;
    slot.indexOffset[n] = int32_t(FilePos(slot) - (slot.moviSizePos + 4) - 8);
    slot.indexKey[n] = c.key ? 1 : 0;
    if (c.audio) {
        ++slot.audioChunks;
        slot.audioBytes += c.length;
    } else {
        ++slot.videoChunks;
    }

    WriteBytes(slot, c.payload, size_t(c.length));
    if (c.length & 1) {
        const uint8_t pad = 0;
        WriteBytes(slot, &pad, 1);
    }
}

void PesToAviConverter::FinishMoviList(AviStreamSlot& slot)
{
    if (slot.moviPending)
        OpenMoviList(slot);
    const int64_t p = FilePos(slot);
    static const uint8_t zeros[4] = {0, 0, 0, 0};
    WriteBytes(slot, zeros, size_t(4 - (p % 4)));
    const int64_t end = FilePos(slot);

    PatchFile(slot, slot.totalFramesPos, uint32_t(slot.hasVideo ? slot.videoChunks : slot.audioChunks));
    if (slot.hasVideo)
        videoFrameCount = slot.videoChunks;
    PatchFile(slot, slot.moviSizePos, uint32_t(end - slot.moviSizePos - 4));
    SeekFile(slot, end);
}

void PesToAviConverter::WriteIndex(AviStreamSlot& slot)
{
    ResetBuffer();
    PutFourCC("idx1");
    PutLE(4, 0);
    const int n = slot.videoChunks + slot.audioChunks;
    for (int i = 0; i < n; ++i) {
        const bool audio = slot.indexIsAudio[i] != 0;
        PutFourCC(audio ? (slot.hasVideo ? "01wb" : "00wb") : "00dc");
        PutLE(4, slot.indexKey[i] ? 0x10 : 0);
        PutLE(4, uint32_t(slot.indexOffset[i]));
        PutLE(4, uint32_t(slot.indexSize[i]));
    }
    PatchLE(4, uint32_t(BufferedSize() - 8), 4);
    FlushBuffer(slot, BufferedSize());
}

void PesToAviConverter::FinishStreamFile(AviStreamSlot& slot)
{
    const int64_t fileLength = FilePos(slot);
    PatchFile(slot, slot.riffSizePos, uint32_t(fileLength - 8));
    // The lengths are what the file holds, one sample a byte of sound; the
    // rate is the one the stamps give, in the main header too (without one the
    // nominal rate stays).
    if (slot.hasAudio)
        PatchFile(slot, slot.audioLengthPos, uint32_t(slot.audioBytes));
    if (slot.hasVideo) {
        if (slot.videoRate > 0 && slot.videoScale > 0) {
            const uint64_t micro = (uint64_t(slot.videoScale) * 1000000 + slot.videoRate - 1) / slot.videoRate;
            PatchFile(slot, slot.microSecPerFramePos, uint32_t(micro < UINT32_MAX ? micro : UINT32_MAX));
            PatchFile(slot, slot.videoRatePos - 4, slot.videoScale);
            PatchFile(slot, slot.videoRatePos, slot.videoRate);
        }
        PatchFile(slot, slot.videoLengthPos, uint32_t(videoFrameCount));
    }
    if (slot.writeFailed) {
        NoteFileFailure(true, slot.writeError, "");
        slot.output->Discard();
    } else if (!slot.output->Commit()) {
        NoteFileFailure(true, slot.output->error(), slot.output->reason());
        slot.writeFailed = true;
    }
    ReleaseStreamFile(slot);
}

// Drops every open output without finishing it: whatever stood at the output
// names stays as it was.
void PesToAviConverter::DiscardStreamFiles(AviStreamSlot* slots)
{
    for (int i = 0; i < kStreamSlots; ++i)
        ReleaseStreamFile(slots[i]);
    headerBuffer.reset();
    headerCursor = 0;
}
