// The recording reader: PES packets by length field or to the next start code,
// the picture size codes, H.264 units and their stamps.
#include <gtest/gtest.h>

#include "MediaPacketizer.h"
#include "RecordingBuilder.h"
#include "TempDir.h"
#include "video/PesToAviConverter.h"

namespace {

struct Recording {
    TempDir dir;
    FILE* f = nullptr;
    explicit Recording(const Bytes& b)
    {
        WriteFile(dir / "r.pes", b);
        f = fopen((dir / "r.pes").c_str(), "rb");
    }
    ~Recording() { fclose(f); }
};

// What a walk through a recording gives: the packets or units, and whether it
// stopped at one over the bound.
struct Walk {
    std::vector<Bytes> units;
    bool tooLarge = false;
    int64_t endPos = 0;  // h264ReadPos at the end
    size_t capacity = 0;
};

Walk PesWalk(const Bytes& file)
{
    Recording r(file);
    PesToAviConverter c;
    RecordingReader in(r.f, c.limits.unitBytes);
    Walk w;
    MediaPacket p;
    while (c.ReadPesPacket(in, &p))
        w.units.emplace_back(p.data, p.data + p.length);
    w.tooLarge = in.TooLarge();
    w.capacity = in.Capacity();
    return w;
}

std::vector<Bytes> PesPackets(const Bytes& file) { return PesWalk(file).units; }

Walk H264Walk(const Bytes& file)
{
    Recording r(file);
    PesToAviConverter c;
    RecordingReader in(r.f, c.limits.unitBytes);
    EXPECT_EQ(c.DetectH264(in), kCodecH264);
    c.h264FileLength = c.GetFileLength(in);
    EXPECT_EQ(c.h264FileLength, int64_t(file.size()));
    Walk w;
    MediaPacket u;
    while (c.ReadH264Unit(in, &u))
        w.units.emplace_back(u.data, u.data + u.length);
    w.tooLarge = in.TooLarge();
    w.endPos = c.h264ReadPos;
    w.capacity = in.Capacity();
    return w;
}

std::vector<Bytes> H264Units(const Bytes& file, int64_t* endPos = nullptr)
{
    Walk w = H264Walk(file);
    if (endPos)
        *endPos = w.endPos;
    return w.units;
}

// A zero-length-field packet of `size` bytes: header, then data.
Bytes OpenPacket(size_t size)
{
    Bytes p = {0, 0, 1, 0xE0, 0, 0, 0x81, 0x80, 0};
    while (p.size() < size)
        p.push_back(0x44);
    return p;
}

TEST(ReadPesPacket, LengthFieldWinsOverStartCodesInside)
{
    Bytes frame = Mpeg4Frame(true, 50);
    frame[20] = 0, frame[21] = 0, frame[22] = 1, frame[23] = 0xC0;  // a start code as data
    const Bytes video = PesVideo(7, 0x11, frame);
    const Bytes audio = PesAudio(Sound(160));
    Bytes file = {0x12, 0x34};  // junk before the first start code is dropped
    Append(file, PackHeader());
    Append(file, video);
    Append(file, PackHeader());
    Append(file, audio);
    const auto packets = PesPackets(file);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0], video);
    EXPECT_EQ(packets[1], audio);
}

// A packet of length 0 ends at byte 33 or later, where something begins that
// may follow it; start code patterns that pictures hold are data.
TEST(ReadPesPacket, ZeroLengthRunsToWhatMayFollowIt)
{
    const Bytes audio = PesAudio(Sound(80));
    Bytes badMarker = audio;  // the fixed bits 10 of the header's first flags byte
    badMarker[6] = 0x44;
    Bytes longHeader = audio;  // header data longer than the packet
    longHeader[8] = 200;
    Bytes intoJunk = audio;  // its length ends in the middle of picture data
    Append(intoJunk, {0x17, 0x23, 0x42, 0x42});
    Bytes cutByTheEnd(audio.begin(), audio.end() - 20);
    Bytes packThenAudio = PackHeader();
    Append(packThenAudio, audio);
    const Bytes openVideo = media::PesVideoOpen(3, 0x11, Mpeg4Frame(false, 50));
    Bytes openOther = openVideo;  // a stream not met before
    openOther[3] = 0xE1;
    Bytes openAudio = openVideo;
    openAudio[3] = 0xC0;
    Bytes shortHeader = openVideo;  // no room for the stamp and the size code
    shortHeader[8] = 20;
    Bytes zeros(RecordingReader::kZeroRun, 0);
    Append(zeros, audio);
    struct Case {
        const char* what;
        bool audioFirst;  // the recording's sound stream met before the packet
        size_t at;
        const Bytes* follower;
        size_t takes;  // bytes of the follower in the packet (SIZE_MAX: all)
    } cases[] = {
        {"a packet at 20", false, 20, &audio, SIZE_MAX},
        {"a packet at 32", false, 32, &audio, SIZE_MAX},
        {"a packet at 33", false, 33, &audio, 0},
        {"a packet at 40", false, 40, &audio, 0},
        {"the fixed bits wrong", true, 40, &badMarker, SIZE_MAX},
        {"a header longer than the packet", true, 40, &longHeader, SIZE_MAX},
        {"a length into picture data", true, 40, &intoJunk, SIZE_MAX},
        {"a length to the end of the file", false, 40, &audio, 0},
        {"cut short by the end, stream not met", false, 40, &cutByTheEnd, SIZE_MAX},
        {"cut short by the end, stream met", true, 40, &cutByTheEnd, 0},
        {"a pack header, then a packet", false, 40, &packThenAudio, PackHeader().size()},
        {"an open packet of the same stream", false, 40, &openVideo, 0},
        {"an open packet of another stream", false, 40, &openOther, SIZE_MAX},
        {"an open sound packet", true, 40, &openAudio, SIZE_MAX},
        {"an open packet with a short header", false, 40, &shortHeader, SIZE_MAX},
        {"a run of zeros", false, 40, &zeros, 0},
    };
    for (const Case& k : cases) {
        Bytes file = k.audioFirst ? audio : Bytes();
        const Bytes open = OpenPacket(k.at);
        Append(file, open);
        Append(file, *k.follower);
        const auto packets = PesPackets(file);
        const size_t first = k.audioFirst ? 1 : 0;
        ASSERT_GT(packets.size(), first) << k.what;
        const size_t takes = std::min(k.takes, k.follower->size());
        Bytes whole = open;
        Append(whole, Bytes(k.follower->begin(), k.follower->begin() + long(takes)));
        EXPECT_EQ(packets[first], whole) << k.what;
        // What follows is one packet (the zeros are in none).
        const size_t rest = takes < k.follower->size() ? 1 : 0;
        EXPECT_EQ(packets.size(), first + 1 + rest) << k.what;
    }
}

TEST(ReadPesPacket, TruncatedPacketsKeepWhatIsThere)
{
    // Cut by the end of the file: only what is there.
    Bytes video = PesVideo(1, 0x11, Mpeg4Frame(true, 400));
    Bytes cut(video.begin(), video.begin() + 100);
    auto packets = PesPackets(cut);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], cut);
    // A start code with nothing behind it still is a packet that had begun.
    packets = PesPackets({0, 0, 1, 0xC0, 0});
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), 5u);
    EXPECT_TRUE(PesPackets({0, 0, 1, 0xBA, 1, 2, 3}).empty());
}

// A recording of three units, the middle one exactly `size` bytes long.
struct BigUnitCase {
    const char* kind;
    Bytes before, big, after;
};

BigUnitCase WithBigUnit(const std::string& kind, size_t size)
{
    if (kind == "pes open packet")
        return {"pes open packet", PesAudio(Sound(80)), OpenPacket(size), PesAudio(Sound(80))};
    if (kind == "h264 key unit")  // SPS 15, PPS 9, stamp 26, IDR 5 + body
        return {"h264 key unit", H264KeyGroup(0), H264KeyGroup(40, 640, 480, size - 55), H264Frame(80)};
    return {"h264 frame unit", H264KeyGroup(0), H264Frame(40, size - 31), H264Frame(80)};  // stamp 26, P 5 + body
}

TEST(RecordingReader, UnitsUpToTheBoundComeWholeOneByteMoreStops)
{
    // Key frames of high-quality 1080p often pass 256 KiB; 16 MiB no real frame reaches.
    for (const char* kind : {"pes open packet", "h264 key unit", "h264 frame unit"}) {
        for (size_t size : {size_t(300000), kMaxUnitBytes, kMaxUnitBytes + 1}) {
            BigUnitCase k = WithBigUnit(kind, size);
            ASSERT_EQ(k.big.size(), size) << kind;
            Bytes file = k.before;
            Append(file, k.big);
            Append(file, k.after);
            const Walk w = kind[0] == 'p' ? PesWalk(file) : H264Walk(file);
            if (size <= kMaxUnitBytes) {
                EXPECT_FALSE(w.tooLarge) << kind << " " << size;
                ASSERT_EQ(w.units.size(), 3u) << kind << " " << size;
                EXPECT_TRUE(w.units[0] == k.before && w.units[1] == k.big && w.units[2] == k.after)
                    << kind << " " << size;
            } else {
                EXPECT_TRUE(w.tooLarge) << kind;
                EXPECT_EQ(w.units, std::vector<Bytes>{k.before}) << kind;
            }
            // The block grows for the unit, up to a bound, not beyond it.
            EXPECT_LE(w.capacity, kMaxUnitBytes + RecordingReader::kLookahead + 2 * RecordingReader::kReadSize) << kind;
        }
    }
}

TEST(RecordingReader, StartCodesAcrossReadPiecesAndAGrownBlock)
{
    const size_t piece = RecordingReader::kReadSize;
    for (size_t shift = 0; shift <= 6; ++shift) {
        // PES: an open packet whose ending start code straddles the first piece's end,
        // junk whose start code straddles the second's.
        std::vector<Bytes> packets = {OpenPacket(piece - shift), PesAudio(Sound(80)),
                                      PesVideo(2, 0x11, Mpeg4Frame(true, 100))};
        Bytes file = media::Concat(packets);
        file.resize(2 * piece - shift, 0x42);
        packets.push_back(PesVideo(3, 0x11, Mpeg4Frame(true, 100)));
        packets.push_back(OpenPacket(3 * piece));  // longer than the first block
        packets.push_back(PesAudio(Sound(80)));
        for (size_t i = 3; i < packets.size(); ++i)
            Append(file, packets[i]);
        const Walk w = PesWalk(file);
        EXPECT_FALSE(w.tooLarge) << shift;
        EXPECT_TRUE(w.units == packets) << shift;

        // H.264: a frame unit whose next marker straddles the first piece's end.
        std::vector<Bytes> units = {H264KeyGroup(0), {}, H264Frame(80), H264KeyGroup(120, 640, 480, 3 * piece),
                                    H264Frame(160)};
        units[1] = H264Frame(40, piece - shift - units[0].size() - 31);
        const Walk h = H264Walk(media::Concat(units));
        EXPECT_FALSE(h.tooLarge) << shift;
        EXPECT_TRUE(h.units == units) << shift;
    }
}

TEST(PictureSizeFromCode, TableAndUnknownCodes)
{
    struct Case {
        uint8_t code;
        int width, height;
    } cases[] = {{0x11, 720, 480}, {0x21, 720, 576}, {0x12, 640, 480}, {0x22, 640, 576}, {0x13, 352, 240},
                 {0x23, 352, 288}, {0x14, 320, 240}, {0x24, 320, 288}, {0x15, 704, 480}, {0x25, 704, 576},
                 {0x16, 704, 240}, {0x26, 704, 288}, {0x17, 224, 160}, {0x27, 224, 192}, {0x18, 176, 112},
                 {0x28, 176, 144}, {0x19, 1, 1},   {0x30, 1, 1},   {0x10, 1, 1},   {0x31, 1, 1}};
    for (const Case& c : cases) {
        int w = 1, h = 1;
        PictureSizeFromCode(c.code, w, h);
        EXPECT_EQ(w, c.width) << int(c.code);
        EXPECT_EQ(h, c.height) << int(c.code);
    }
}

TEST(ReadH264Unit, KeyGroupsAndFramesCoverEveryByte)
{
    const Bytes key1 = H264KeyGroup(1000), f1 = H264Frame(1033), f2 = H264Frame(1066);
    const Bytes key2 = H264KeyGroup(1100), f3 = H264Frame(1133);
    Bytes file = key1;
    for (const Bytes* b : {&f1, &f2, &key2, &f3})
        Append(file, *b);
    int64_t end = 0;
    const auto units = H264Units(file, &end);
    ASSERT_EQ(units.size(), 5u);
    EXPECT_EQ(units[0], key1);
    EXPECT_EQ(units[1], f1);
    EXPECT_EQ(units[2], f2);
    EXPECT_EQ(units[3], key2);
    EXPECT_EQ(units[4], f3);  // the last unit runs to the last byte
    EXPECT_EQ(end, int64_t(file.size()));
}

TEST(ReadH264Unit, KeyUnitEndsAtNextSpsOrEndsTheRecording)
{
    // Key unit straight into the next SPS.
    const Bytes key1 = H264KeyGroup(0), key2 = H264KeyGroup(40);
    Bytes file = key1;
    Append(file, key2);
    auto units = H264Units(file);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], key1);
    EXPECT_EQ(units[1], key2);

    // A P slice after the IDR slice without its stamp unit: the key unit ends
    // there, and the slice goes on as a unit of its own.
    file = H264KeyGroup(0);
    const Bytes lost = Nal(0x41, 20);
    Append(file, lost);
    Append(file, H264Frame(33));
    EXPECT_EQ(H264Units(file), (std::vector<Bytes>{H264KeyGroup(0), lost, H264Frame(33)}));

    // A lone key group is one unit, and then there is none.
    EXPECT_EQ(H264Units(H264KeyGroup(0)).size(), 1u);
}

// Where no unit can be read (behind zeros that cut one) the reader goes on at
// the next key unit. A unit without a stamp unit is a unit all the same,
// wherever it stands: whether the stream is a recording at all is the
// converter's to judge.
TEST(ReadH264Unit, GoesOnAtTheNextKeyUnit)
{
    Bytes unstamped = Nal(0x67, 10);  // SPS, PPS, IDR and a P slice, no stamp unit
    Append(unstamped, Nal(0x68, 4));
    Append(unstamped, Nal(0x65, 60));
    Append(unstamped, Nal(0x41, 30));
    Bytes keyAlone = Nal(0x67, 10);  // the same without a slice behind it
    Append(keyAlone, Nal(0x68, 4));
    Append(keyAlone, Nal(0x65, 60));
    Bytes cut(RecordingReader::kZeroRun, 0);  // zeros, then the rest of a torn unit
    Append(cut, {0x17, 0x42, 0x42, 0x42, 0x42});
    Append(cut, H264Frame(80));
    const Bytes key = H264KeyGroup(40), frame = H264Frame(60), key2 = H264KeyGroup(120), frame2 = H264Frame(160);
    const Bytes lost = Nal(0x41, 30);  // the P slice of `unstamped`, a picture of its own
    struct Case {
        const char* what;
        std::vector<Bytes> file, units;
    } cases[] = {
        {"a stream without stamp units", {unstamped, unstamped, keyAlone}, {keyAlone, lost, keyAlone, lost, keyAlone}},
        {"unstamped groups before the first stamp", {unstamped, keyAlone, key, frame},
         {keyAlone, lost, keyAlone, key, frame}},
        {"an unstamped group behind stamped ones", {key, frame, keyAlone, frame2}, {key, frame, keyAlone, frame2}},
        {"zeros and a torn unit", {key, frame, cut, key2, frame2}, {key, frame, key2, frame2}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(H264Walk(media::Concat(k.file)).units, k.units) << k.what;
}

TEST(FindPrivateNal, SearchesOffsets0To100)
{
    for (int at : {0, 37, 100, 101}) {
        Bytes unit = Nal(0x67, size_t(at) - (at >= 5 ? 5 : 0));
        unit.resize(size_t(at));
        Append(unit, StampNal(5000, 352, 288));
        EXPECT_EQ(PesToAviConverter::FindPrivateNal(unit.data(), int(unit.size())), at <= 100 ? at + 5 : 0) << at;
    }
    const Bytes stamp = StampNal(0, 1, 1);
    EXPECT_EQ(PesToAviConverter::FindPrivateNal(stamp.data(), 4), 0);  // too short to hold a marker
}

TEST(ReadStampMs, SevenBitGroups)
{
    uint8_t p[21] = {};
    const uint8_t low[5] = {0x80, 0x80, 0x80, 0x81, 0x0F};  // value 0x1F
    std::copy(low, low + 5, p + 12);
    EXPECT_EQ(PesToAviConverter::ReadStampMs(p), 0u);
    const uint8_t all[5] = {0x7F, 0x7F, 0x7F, 0x7F, 0xFF};  // value 0xFFFFFFFF
    std::copy(all, all + 5, p + 12);
    EXPECT_EQ(PesToAviConverter::ReadStampMs(p), 47721858u);
    const Bytes s = StampNal(123456, 0, 0);
    EXPECT_EQ(PesToAviConverter::ReadStampMs(s.data() + 5), 123456u);
}

}  // namespace
