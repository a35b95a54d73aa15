// Stamps are judged in time order, so frames stored out of it (B-frames) and
// a damaged stamp, which sorts far from the rest, change nothing. Fine stamps
// give the rate as the mean interval between neighbours that are about one
// typical interval apart. Whole seconds hold several frames each: there the
// rate is what the seconds that the recording runs right through hold.
#include "video/StampRate.h"

#include <algorithm>
#include <numeric>

VideoRate MakeVideoRate(uint64_t num, uint64_t den)
{
    if (num == 0 || den == 0)
        return {};
    const uint64_t g = std::gcd(num, den);
    num /= g;
    den /= g;
    while (num > UINT32_MAX || den > UINT32_MAX) {
        num = (num + 1) / 2;
        den = (den + 1) / 2;
    }
    return {uint32_t(num), uint32_t(den)};
}

VideoRate StampRate::Rate(int64_t frames, int64_t soundBytes)
{
    if (stamps_.empty())
        return {};
    std::sort(stamps_.begin(), stamps_.end());
    return clock_ == 1 ? FromSeconds(stamps_, frames, soundBytes) : FromIntervals(stamps_);
}

VideoRate StampRate::FromIntervals(const std::vector<uint32_t>& sorted) const
{
    std::vector<uint32_t> gaps;
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] != sorted[i - 1])
            gaps.push_back(sorted[i] - sorted[i - 1]);
    if (gaps.empty())
        return {};
    // The median puts the gaps out of order; the sum below needs none.
    std::nth_element(gaps.begin(), gaps.begin() + long(gaps.size() / 2), gaps.end());
    const uint64_t typical = gaps[gaps.size() / 2];
    // Within half an interval of the typical one: a frame apart, no more.
    uint64_t sum = 0, count = 0;
    for (uint32_t g : gaps)
        if (2 * uint64_t(g) >= typical && 2 * uint64_t(g) < 3 * typical) {
            sum += g;
            ++count;
        }
    return MakeVideoRate(uint64_t(clock_) * count, sum);
}

VideoRate StampRate::FromSeconds(const std::vector<uint32_t>& sorted, int64_t frames, int64_t soundBytes) const
{
    struct Second {
        uint32_t at;
        uint64_t frames;
    };
    std::vector<Second> seconds;
    for (uint32_t s : sorted) {
        if (seconds.empty() || seconds.back().at != s)
            seconds.push_back({s, 0});
        ++seconds.back().frames;
    }
    // A second with frames in the seconds on both sides of it was recorded whole.
    uint64_t whole = 0, inWhole = 0, most = 0;
    size_t run = 0, longestRun = 0;  // seconds in a row, less one
    for (size_t i = 0; i < seconds.size(); ++i) {
        const bool afterPrevious = i > 0 && seconds[i - 1].at + 1 == seconds[i].at;
        const bool beforeNext = i + 1 < seconds.size() && seconds[i].at + 1 == seconds[i + 1].at;
        if (afterPrevious && beforeNext) {
            ++whole;
            inWhole += seconds[i].frames;
        }
        run = afterPrevious ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
        most = std::max(most, seconds[i].frames);
    }
    if (whole)
        return MakeVideoRate(inWhole, whole);
    // A clip of a second or two: its sound, recorded alongside, tells its
    // length, where it fits the stamps (the frames lie in those seconds, and
    // no second holds more frames than the rate allows).
    if (soundBytes > 0 && frames > 0) {
        const bool fitsStamps = uint64_t(soundBytes) <= 8000 * (uint64_t(longestRun) + 2) &&
                                uint64_t(frames) * 8000 + uint64_t(soundBytes) >= most * uint64_t(soundBytes);
        if (fitsStamps)
            return MakeVideoRate(uint64_t(frames) * 8000, uint64_t(soundBytes));
    }
    if (most > 1)
        return MakeVideoRate(most, 1);
    return FromIntervals(sorted);  // one frame every few seconds
}
