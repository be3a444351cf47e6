#pragma once

// FluidSynth, and the ALSA library under its default driver, print their complaints straight to
// stderr. On a machine without a sound device that is a screenful for an ordinary, expected
// failure, so both are routed here and dropped unless DISCANT_SYNTH_LOG is set.

namespace discant {

// Installs the routing once per run; call it before the first FluidSynth call.
void RouteSynthLog();

}  // namespace discant
