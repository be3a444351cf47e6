/*
 * Converts a tempo to whole ticks, replacing non-positive values before dividing: 72 gives 50,
 * while 5 gives 720, held to 600.
 */
#include "model/playback_settings.h"

#include <algorithm>

namespace discant {

std::uint32_t NoteLengthTicks(std::int32_t tempo) {
    if (tempo <= 0) tempo = DEFAULT_TEMPO;
    constexpr double kSecondsPerMinute = 60;
    return std::min(static_cast<std::uint32_t>(kSecondsPerMinute * kTicksPerSecond / tempo),
                    kLongestNoteTicks);
}

}  // namespace discant
