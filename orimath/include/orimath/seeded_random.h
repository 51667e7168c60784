#pragma once
// A small seeded generator for Monte Carlo work that must give the same
// result whatever the number of threads: the work is cut into fixed blocks
// and block k draws from its own stream, seeded from (seed, k), so a block
// gives the same numbers whichever thread runs it and whenever.
//
// The stream is SplitMix64 (Steele, Lea and Flood, "Fast splittable
// pseudorandom number generators", OOPSLA 2014): a 64-bit counter passed
// through a bijective mixing function. It passes BigCrush, costs a few
// multiplications per value and needs no state beyond the counter, and
// streams of different keys do not overlap in practice. Header only: every
// library that samples (the jobs, the classic GBCD library) shares it.
#include <cstdint>

namespace orimath {

class SeededRandom {
  public:
    // The stream of block `stream` of a run seeded with `seed`.
    SeededRandom(uint64_t seed, uint64_t stream)
        : state_(Mix(Mix(seed + kGolden) ^ (stream * 0xD1342543DE82EF95ull + 1))) {}

    uint64_t Next() {
        state_ += kGolden;
        return Mix(state_);
    }
    // Uniform in [0, 1) with 53 random bits.
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // Uniform integer 0..32767, the range of the classic runtime generator.
    int Next15() { return static_cast<int>(Next() >> 49); }
    // Uniform integer 0..n-1 (n >= 1); n is small here, so the bias of
    // multiply-shift (below 2^-32) does not matter.
    int Below(int n) { return static_cast<int>(((Next() >> 32) * static_cast<uint64_t>(n)) >> 32); }

  private:
    static constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;
    static uint64_t Mix(uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t state_;
};

} // namespace orimath
