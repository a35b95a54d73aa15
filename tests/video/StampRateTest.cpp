// The frame rate from the stamps of the frames: 90 kHz stamps in any order
// with gaps, jumps, a wrap and damaged ends; whole seconds with and without
// sound alongside.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "video/StampRate.h"

namespace {

// n stamps of a clock at `hz` for frames at `fps` from `first` on, as the
// recorders count them (whole ticks, cut).
std::vector<uint32_t> Stamps(size_t n, double fps, uint32_t hz, uint32_t first = 0)
{
    std::vector<uint32_t> s;
    for (size_t i = 0; i < n; ++i)
        s.push_back(first + uint32_t(double(i) * hz / fps));
    return s;
}

// The same in milliseconds, as 90 kHz stamps.
std::vector<uint32_t> Milliseconds(size_t n, double fps)
{
    std::vector<uint32_t> s = Stamps(n, fps, 1000, 1000);
    for (uint32_t& v : s)
        v *= 90;
    return s;
}

std::vector<uint32_t> With(std::vector<uint32_t> s, size_t at, uint32_t value)
{
    s[at] = value;
    return s;
}

TEST(StampRate, RatesFromTheStampsThatAgree)
{
    const double ntsc = 30000.0 / 1001;
    // Decoding order of I B B P groups with their presentation stamps.
    std::vector<uint32_t> bFrames;
    for (uint32_t g = 0; g < 20; ++g)
        for (uint32_t k : {0u, 3u, 1u, 2u})
            bFrames.push_back((4 * g + k) * 3600);
    std::vector<uint32_t> jump = Stamps(250, 25, 90000);
    for (size_t i = 125; i < jump.size(); ++i)
        jump[i] += 3u * 3600 * 90000;
    std::vector<uint32_t> gaps = Stamps(250, 25, 90000);
    gaps.erase(gaps.begin() + 100);
    gaps.erase(gaps.begin() + 50, gaps.begin() + 53);
    std::vector<uint32_t> fifteenEach;  // 1.2 s of 25 a second from x.4 s on: 15 and 15
    for (int i = 0; i < 30; ++i)
        fifteenEach.push_back(100 + (i < 15 ? 0 : 1));

    struct Case {
        const char* what;
        uint32_t hz;
        std::vector<uint32_t> stamps;
        int64_t frames, soundBytes;
        double fps;  // 0: the stamps tell none
    } cases[] = {
        {"90 kHz, 25 a second", 90000, Stamps(250, 25, 90000), 250, 0, 25},
        {"90 kHz, in milliseconds, 29.97", 90000, Milliseconds(300, ntsc), 300, 0, ntsc},
        {"90 kHz, B-frames out of order", 90000, bFrames, 80, 0, 25},
        {"90 kHz, frames without stamps", 90000, gaps, 250, 0, 25},
        {"90 kHz, the first stamp far off", 90000, With(Stamps(250, 25, 90000, 9000), 0, 1u << 31), 250, 0, 25},
        {"90 kHz, the last stamp far off", 90000, With(Stamps(250, 25, 90000, 9000), 249, 0), 250, 0, 25},
        {"90 kHz, a 3 hour jump", 90000, jump, 250, 0, 25},
        {"90 kHz, across the 32-bit wrap", 90000, Stamps(250, 25, 90000, 0xFFFFFFFFu - 450000), 250, 0, 25},
        {"90 kHz, one frame", 90000, {5000}, 1, 0, 0},
        {"90 kHz, one stamp for all", 90000, {7, 7, 7}, 3, 0, 0},
        {"seconds, 10 s at 25", 1, Stamps(250, 25, 1, 100), 250, 80000, 25},
        {"seconds, 10 s at 29.97", 1, Stamps(300, ntsc, 1, 100), 300, 0, ntsc},
        {"seconds, 7.5 a second", 1, Stamps(75, 7.5, 1, 100), 75, 0, 7.5},
        {"seconds, the first far off", 1, With(Stamps(250, 25, 1, 100), 0, 100 + (1u << 30)), 250, 0, 25},
        {"seconds, 2 s at 25 with sound", 1, Stamps(50, 25, 1, 100), 50, 16000, 25},
        {"seconds, 2 s at 25 alone", 1, Stamps(50, 25, 1, 100), 50, 0, 25},
        {"seconds, 1.2 s with sound", 1, fifteenEach, 30, 9600, 25},
        {"seconds, 1.2 s alone: the fuller second", 1, fifteenEach, 30, 0, 15},
        {"seconds, 1.2 s with sound too long for it", 1, fifteenEach, 30, 8000 * 60, 15},
        {"seconds, one frame every 2 s", 1, Stamps(20, 0.5, 1, 100), 20, 0, 0.5},
    };
    for (const Case& k : cases) {
        StampRate r(k.hz);
        for (uint32_t s : k.stamps)
            r.Add(s);
        const VideoRate v = r.Rate(k.frames, k.soundBytes);
        if (k.fps == 0) {
            EXPECT_EQ(v.rate, 0u) << k.what;
            continue;
        }
        ASSERT_GT(v.rate, 0u) << k.what;
        ASSERT_GT(v.scale, 0u) << k.what;
        EXPECT_NEAR(double(v.rate) / v.scale, k.fps, k.fps / 100) << k.what;
    }
}

TEST(StampRate, FractionsFitDwordsAndStayReduced)
{
    struct Case {
        uint64_t num, den;
        uint32_t rate, scale;
    } cases[] = {
        {22410000, 896400, 25, 1},  // 249 intervals over 9.96 s at 90 kHz
        {30000, 1001, 30000, 1001},
        {0, 5, 0, 1},
        {5, 0, 0, 1},
    };
    for (const Case& k : cases) {
        const VideoRate v = MakeVideoRate(k.num, k.den);
        EXPECT_EQ(v.rate, k.rate) << k.num << "/" << k.den;
        EXPECT_EQ(v.scale, k.scale) << k.num << "/" << k.den;
    }
    const VideoRate big = MakeVideoRate(864000ull * 90000 + 1, 3110400000ull * 7);
    EXPECT_GT(big.scale, 0u);
    EXPECT_NEAR(double(big.rate) / big.scale, (864000.0 * 90000 + 1) / (3110400000.0 * 7), 1e-6);
}

}  // namespace
