#include "playback/tests/audio_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

// The listening helpers on sounds made here, with known pitches and onsets, so that the tests
// of rendered sound stand on something checked.

namespace discant::analysis {
namespace {

constexpr int kRate = 44100;

struct Tone {
    double pitch;
    int partials;  // 1: a sine; more: a rich tone, the h-th partial at 1/h
    double start = 0;
    double decay = 0;  // seconds to fall to 1/e; 0: steady
};

Recording Synthesized(double seconds, const std::vector<Tone>& tones) {
    Recording recording{kRate, 1, 0, std::vector<float>(static_cast<std::size_t>(seconds * kRate))};
    for (const Tone& tone : tones) {
        for (std::size_t n = 0; n < recording.samples.size(); ++n) {
            const double t = static_cast<double>(n) / kRate - tone.start;
            if (t < 0) continue;
            double value = 0;
            for (int h = 1; h <= tone.partials; ++h) {
                value += std::sin(2 * std::numbers::pi * h * PitchFrequency(tone.pitch) * t) / h;
            }
            const double envelope = tone.decay > 0 ? std::exp(-t / tone.decay) : 1;
            recording.samples[n] += static_cast<float>(0.1 * envelope * value);
        }
    }
    return recording;
}

TEST(FundamentalFrequency, IsTheLowestPartialOfTheNoteNotTheStrongest) {
    EXPECT_NEAR(FundamentalFrequency(Synthesized(0.5, {{69, 1}}), 0, 0.5), 440.0, 0.5);
    EXPECT_NEAR(FundamentalFrequency(Synthesized(0.5, {{60, 10}}), 0, 0.5), 261.63, 0.5);
    EXPECT_EQ(FundamentalFrequency(Synthesized(0.5, {}), 0, 0.5), 0.0);
}

struct Mixture {
    std::vector<Tone> tones;
    std::vector<int> sounding;
};

class Pitches : public ::testing::TestWithParam<Mixture> {};

TEST_P(Pitches, AreTheNotesOfTheMixture) {
    EXPECT_EQ(PitchesSounding(Synthesized(0.6, GetParam().tones), 0, 0.6), GetParam().sounding);
}

INSTANTIATE_TEST_SUITE_P(Mixtures, Pitches,
                         ::testing::Values(Mixture{{{60, 1}}, {60}},
                                           // A rich tone is one note, not its octaves and twelfths.
                                           Mixture{{{60, 10}}, {60}},
                                           Mixture{{{48, 10}, {57, 10}}, {48, 57}},
                                           // Pure tones keep an octave and a twelfth apart.
                                           Mixture{{{60, 1}, {72, 1}}, {60, 72}},
                                           Mixture{{{48, 1}, {67, 1}}, {48, 67}},
                                           Mixture{{{50, 1}, {53, 1}}, {50, 53}}, Mixture{{}, {}}));

TEST(OnsetTimes, AreTheStartsOfStruckNotesEvenWhileOthersRing) {
    const Recording recording = Synthesized(
        1.5, {{60, 3, 0.1, 0.2}, {64, 3, 0.45, 0.2}, {64, 3, 0.9, 0.2}, {55, 3, 1.2, 0.2}});
    const std::vector<double> onsets = OnsetTimes(recording);
    const std::vector<double> starts = {0.1, 0.45, 0.9, 1.2};
    ASSERT_EQ(onsets.size(), starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(onsets[i], starts[i], 0.002);
    EXPECT_TRUE(OnsetTimes(Synthesized(0.5, {})).empty());
}

}  // namespace
}  // namespace discant::analysis
