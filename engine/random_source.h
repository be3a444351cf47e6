#pragma once

#include <cstdint>
#include <cstdlib>

namespace discant {

// The search's only source of randomness: the C library's additive-feedback generator, the same
// sequence that srandom(seed) and random() give, held in a state of its own so that a test can
// make a fresh one and nothing else in the program disturbs it.
class RandomSource {
  public:
    explicit RandomSource(unsigned int seed);
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;

    void Seed(unsigned int seed);
    std::int32_t Next();  // as random(): 0 .. 2^31 - 1

  private:
    char state_[128]{};  // the size srandom() uses by default
    random_data data_{};
};

// low + ((r AND 0x7fff) mod (high - low)): a pitch from low up to, but not including, high.
std::int16_t GetARandomNote(RandomSource& random, std::int16_t low, std::int16_t high);

}  // namespace discant
