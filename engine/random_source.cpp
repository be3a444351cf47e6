/*
 * Draws the search's random pitches from a reentrant C library generator kept inside the object.
 */
#include "engine/random_source.h"

namespace discant {

RandomSource::RandomSource(unsigned int seed) {
    // The library expects data_ zeroed before this call; its initialiser in the class does that.
    initstate_r(seed, state_, sizeof state_, &data_);
}

void RandomSource::Seed(unsigned int seed) {
    srandom_r(seed, &data_);
}

std::int32_t RandomSource::Next() {
    std::int32_t value = 0;
    random_r(&data_, &value);
    return value;
}

std::int16_t GetARandomNote(RandomSource& random, std::int16_t low, std::int16_t high) {
    const int r = random.Next() & 0x7fff;
    return static_cast<std::int16_t>(low + r % (high - low));
}

}  // namespace discant
