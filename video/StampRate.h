// The frame rate of a recording from the stamps of its frames, as dwRate /
// dwScale. Stamps come in decoding order, may be missing, may jump (a clock
// set on the device) and may be damaged; the rate is taken from the stamps
// that agree with their neighbours in time, never from two lone ends.
#pragma once
#include <cstdint>
#include <vector>

struct VideoRate {
    uint32_t rate = 0, scale = 1;  // frames per second = rate / scale; rate 0: the stamps tell none
};

class StampRate {
public:
    // How many times a second the stamps count: 1 for PES video packets
    // (whole seconds), 90000 for the stamp units of H.264 recordings.
    explicit StampRate(uint32_t ticksPerSecond) : clock_(ticksPerSecond) {}

    void Add(uint32_t stamp) { stamps_.push_back(stamp); }
    void Clear() { stamps_.clear(); }

    // `frames` video frames with the stamps added; `soundBytes` of 8000 Hz
    // sound recorded alongside them (0 for none). Puts the stamps in order.
    VideoRate Rate(int64_t frames, int64_t soundBytes);

private:
    VideoRate FromSeconds(const std::vector<uint32_t>& sorted, int64_t frames, int64_t soundBytes) const;
    VideoRate FromIntervals(const std::vector<uint32_t>& sorted) const;

    uint32_t clock_;
    std::vector<uint32_t> stamps_;
};

// num / den as a VideoRate: reduced, and scaled down until both fit 32 bits.
VideoRate MakeVideoRate(uint64_t num, uint64_t den);
