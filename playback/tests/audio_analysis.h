#pragma once

// Listening to rendered sound in tests: the pitches sounding over a stretch of time and the
// times at which notes begin.
//
// Made for struck tones with a strong fundamental and few harmonic partials: render with the
// Marimba (General MIDI instrument 13) when a test checks which pitches sound and when. A tone
// rich in partials, such as the default Synth Strings, cannot tell a note from the same note
// with its octave added, and a sustained one hides where a note follows another; for those,
// ask only for the FundamentalFrequency of a single note.

#include <optional>
#include <string>
#include <vector>

namespace discant::analysis {

struct Recording {
    int sampleRate = 0;
    int channels = 0;
    int format = 0;              // libsndfile's SF_FORMAT_* bits of the file
    std::vector<float> samples;  // the channels mixed into one
    double Seconds() const;
};

// nullopt when libsndfile cannot read the file.
std::optional<Recording> ReadRecording(const std::string& path);

// Equal temperament, A4 (MIDI 69) at 440 Hz.
double PitchFrequency(double pitch);

// The largest absolute sample in [t0, t1) seconds.
float PeakLevel(const Recording& recording, double t0, double t1);

// The fundamental of the most prominent note in [t0, t1), refined between spectrum bins; 0 when
// nothing sounds.
double FundamentalFrequency(const Recording& recording, double t0, double t1);

// The MIDI pitches (24 to 108) sounding in [t0, t1), lowest first, unisons once. Give it 0.3 s
// or more, clear of the attack: from about a quarter of a note's length to its end.
std::vector<int> PitchesSounding(const Recording& recording, double t0, double t1);

// The times in seconds at which notes begin: where the energy envelope (10 ms windows every
// 1 ms) has at least doubled within 40 ms. Onsets closer than 50 ms count once.
std::vector<double> OnsetTimes(const Recording& recording);

}  // namespace discant::analysis
