#pragma once
#include <cstdint>

namespace cb {

// The seeded random source of one running game. Our own generator, so the same
// seed gives the same game on every standard library and in the browser.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // A value in [a, b], both ends included.
    float Range(float a, float b);
    // A value in [a, b), b excluded; a when b <= a.
    int Range(int a, int b);
    uint64_t State() const { return s_[0] ^ s_[1]; }

private:
    uint64_t s_[2];
};

}  // namespace cb
