#include "playback/tests/audio_analysis.h"

#include <sndfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

#include "playback/tests/fft.h"

namespace discant::analysis {
namespace {

constexpr int kLowestPitch = 24;
constexpr int kHighestPitch = 108;
constexpr int kMostPartials = 16;
constexpr double kHighestPartialHz = 8000;
// How far a partial may lie from its place in the harmonic series, as a ratio: under half a
// semitone, so that neighbouring pitches do not claim each other's partials.
constexpr double kPartialTolerance = 0.025;
// A further pitch counts only while its salience is this share of the first one's.
constexpr double kWeakestPitch = 0.2;
// Anything quieter than this (the amplitude of a partial) is silence.
constexpr double kSilence = 1e-4;
constexpr std::size_t kMostPitches = 6;
// A tone whose second or third partial is 20 dB below its fundamental counts as nearly pure.
constexpr double kPureTone = 0.1;

// The onset envelope: RMS over 10 ms every 1 ms.
constexpr double kEnvelopeWindow = 0.010;
constexpr double kEnvelopeHop = 0.001;
// A note begins where the envelope has doubled within 40 ms, above 2 % of the loudest moment.
constexpr std::size_t kRiseLookback = 40;
constexpr double kRise = 2.0;
constexpr double kQuietest = 0.02;
// Its onset is where the rise passes a tenth of its height, reached within 30 ms.
constexpr std::size_t kRiseSpan = 30;
constexpr double kRiseShare = 0.1;
// Two onsets are at least 50 ms apart.
constexpr std::size_t kRefractory = 50;

struct SampleRange {
    std::size_t first = 0, last = 0;
};

SampleRange RangeOf(const Recording& recording, double t0, double t1) {
    const auto at = [&](double t) {
        const double sample = std::round(t * recording.sampleRate);
        return static_cast<std::size_t>(
            std::clamp(sample, 0.0, static_cast<double>(recording.samples.size())));
    };
    return {at(t0), std::max(at(t0), at(t1))};
}

// Magnitudes scaled so that a sinusoid of amplitude a shows a peak of a.
struct Spectrum {
    std::vector<double> magnitude;
    double binHz = 0;
    std::size_t lobeBins = 0;  // half the width of a sinusoid's peak under the Hann window
};

Spectrum SpectrumOf(const Recording& recording, double t0, double t1) {
    const SampleRange range = RangeOf(recording, t0, t1);
    const std::size_t n = range.last - range.first;
    if (n < 2) return {};
    // Zero-padded to at least twice the length, for peaks between the natural bins.
    std::vector<std::complex<double>> data(std::bit_ceil(2 * n));
    double windowSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                                 static_cast<double>(n - 1));
        windowSum += hann;
        data[i] = hann * recording.samples[range.first + i];
    }
    Fft(data);
    Spectrum spectrum;
    spectrum.binHz = recording.sampleRate / static_cast<double>(data.size());
    spectrum.lobeBins = 2 * data.size() / n + 1;
    spectrum.magnitude.resize(data.size() / 2);
    for (std::size_t k = 0; k < spectrum.magnitude.size(); ++k) {
        spectrum.magnitude[k] = 2 * std::abs(data[k]) / windowSum;
    }
    return spectrum;
}

struct Partial {
    std::size_t first = 0, last = 0;  // the bins searched
    std::size_t peak = 0;
    double magnitude = 0;
};

Partial PartialNear(const Spectrum& spectrum, double hz) {
    Partial partial;
    const double top = static_cast<double>(spectrum.magnitude.size() - 1);
    partial.first =
        static_cast<std::size_t>(std::min(top, hz * (1 - kPartialTolerance) / spectrum.binHz));
    partial.last =
        static_cast<std::size_t>(std::min(top, hz * (1 + kPartialTolerance) / spectrum.binHz));
    partial.peak = partial.first;
    for (std::size_t k = partial.first; k <= partial.last; ++k) {
        if (spectrum.magnitude[k] > spectrum.magnitude[partial.peak]) partial.peak = k;
    }
    partial.magnitude = spectrum.magnitude[partial.peak];
    return partial;
}

// The harmonic series of a pitch as far as it matters, the fundamental first.
std::vector<Partial> PartialsOf(const Spectrum& spectrum, int pitch) {
    const double f0 = PitchFrequency(pitch);
    const double nyquist = spectrum.binHz * static_cast<double>(spectrum.magnitude.size());
    std::vector<Partial> partials;
    for (int h = 1; h <= kMostPartials && h * f0 < std::min(kHighestPartialHz, nyquist); ++h) {
        partials.push_back(PartialNear(spectrum, h * f0));
    }
    return partials;
}

// Weighting the h-th partial by 1/h keeps a note from passing for the pitch an octave below it,
// whose odd partials it lacks.
double Salience(const std::vector<Partial>& partials) {
    double sum = 0;
    for (std::size_t h = 0; h < partials.size(); ++h) {
        sum += partials[h].magnitude / static_cast<double>(h + 1);
    }
    return sum;
}

// Takes a found note out of the spectrum. A note of nearly pure tone, one whose second or third
// partial is faint in the `original` spectrum, is taken out only down to that faint level, so
// that a note an octave or a twelfth above it, sitting on its partials, stays. A note rich in
// partials is taken out whole: what of another note shares its partials cannot be told from its
// own.
void Cancel(Spectrum& spectrum, const Spectrum& original, int pitch,
            const std::vector<Partial>& partials) {
    double own = 0;
    if (const std::vector<Partial> heard = PartialsOf(original, pitch); heard.size() >= 3) {
        const double faint = std::min(heard[1].magnitude, heard[2].magnitude);
        if (faint < kPureTone * heard[0].magnitude) own = faint;
    }
    for (std::size_t h = 0; h < partials.size(); ++h) {
        const Partial& partial = partials[h];
        const double keep =
            h > 0 && own > 0 && partial.magnitude > own ? 1 - own / partial.magnitude : 0;
        // The whole peak goes, lest its skirt pass for the neighbouring pitch's partial.
        const std::size_t first =
            std::min(partial.first, partial.peak - std::min(partial.peak, spectrum.lobeBins));
        const std::size_t last = std::min(spectrum.magnitude.size() - 1,
                                          std::max(partial.last, partial.peak + spectrum.lobeBins));
        for (std::size_t k = first; k <= last; ++k) spectrum.magnitude[k] *= keep;
    }
}

struct Found {
    int pitch = 0;
    std::vector<Partial> partials;
    double salience = 0;
};

Found MostSalient(const Spectrum& spectrum, const std::vector<int>& excluded = {}) {
    Found best;
    for (int pitch = kLowestPitch; pitch <= kHighestPitch; ++pitch) {
        if (std::find(excluded.begin(), excluded.end(), pitch) != excluded.end()) continue;
        std::vector<Partial> partials = PartialsOf(spectrum, pitch);
        const double salience = Salience(partials);
        if (salience > best.salience) best = {pitch, std::move(partials), salience};
    }
    return best;
}

// Frequency of the peak bin refined by a parabola through it and its neighbours.
double RefinedFrequency(const Spectrum& spectrum, std::size_t peak) {
    if (peak == 0 || peak + 1 >= spectrum.magnitude.size()) {
        return static_cast<double>(peak) * spectrum.binHz;
    }
    const double left = spectrum.magnitude[peak - 1], centre = spectrum.magnitude[peak],
                 right = spectrum.magnitude[peak + 1];
    const double denominator = left - 2 * centre + right;
    const double offset = denominator != 0 ? 0.5 * (left - right) / denominator : 0;
    return (static_cast<double>(peak) + offset) * spectrum.binHz;
}

}  // namespace

double Recording::Seconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0;
}

std::optional<Recording> ReadRecording(const std::string& path) {
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &info),
                                                           sf_close);
    if (!file || info.channels < 1) return std::nullopt;
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * channels);
    const sf_count_t read = sf_readf_float(file.get(), interleaved.data(), info.frames);
    Recording recording{info.samplerate, info.channels, info.format, {}};
    recording.samples.resize(static_cast<std::size_t>(read));
    for (std::size_t frame = 0; frame < recording.samples.size(); ++frame) {
        float sum = 0;
        for (std::size_t c = 0; c < channels; ++c) sum += interleaved[frame * channels + c];
        recording.samples[frame] = sum / static_cast<float>(channels);
    }
    return recording;
}

double PitchFrequency(double pitch) {
    return 440.0 * std::exp2((pitch - 69) / 12);
}

float PeakLevel(const Recording& recording, double t0, double t1) {
    const SampleRange range = RangeOf(recording, t0, t1);
    float peak = 0;
    for (std::size_t i = range.first; i < range.last; ++i) {
        peak = std::max(peak, std::abs(recording.samples[i]));
    }
    return peak;
}

double FundamentalFrequency(const Recording& recording, double t0, double t1) {
    const Spectrum spectrum = SpectrumOf(recording, t0, t1);
    if (spectrum.magnitude.empty()) return 0;
    const Found found = MostSalient(spectrum);
    if (found.salience < kSilence) return 0;
    return RefinedFrequency(spectrum, found.partials.front().peak);
}

std::vector<int> PitchesSounding(const Recording& recording, double t0, double t1) {
    const Spectrum original = SpectrumOf(recording, t0, t1);
    Spectrum spectrum = original;
    std::vector<int> pitches;
    if (spectrum.magnitude.empty()) return pitches;
    double first = 0;
    while (pitches.size() < kMostPitches) {
        const Found found = MostSalient(spectrum, pitches);
        if (found.salience < std::max(kSilence, kWeakestPitch * first)) break;
        if (first == 0) first = found.salience;
        pitches.push_back(found.pitch);
        Cancel(spectrum, original, found.pitch, found.partials);
    }
    std::sort(pitches.begin(), pitches.end());
    return pitches;
}

std::vector<double> OnsetTimes(const Recording& recording) {
    const auto hop = static_cast<std::size_t>(std::lround(kEnvelopeHop * recording.sampleRate));
    const auto window =
        static_cast<std::size_t>(std::lround(kEnvelopeWindow * recording.sampleRate));
    const std::vector<float>& x = recording.samples;
    if (hop == 0 || x.empty()) return {};

    // Energy of the first difference, which favours the bright attack of a note over its steady
    // low partials; as running sums, so that every window costs two lookups.
    std::vector<double> energy(x.size() + 1, 0.0);
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double d = x[n] - (n > 0 ? x[n - 1] : 0.0f);
        energy[n + 1] = energy[n] + d * d;
    }
    // Frame i ends at sample i * hop, so a note entering the window raises it at once.
    std::vector<double> envelope(x.size() / hop + 1);
    for (std::size_t i = 0; i < envelope.size(); ++i) {
        const std::size_t end = i * hop, start = end > window ? end - window : 0;
        envelope[i] = std::sqrt((energy[end] - energy[start]) / static_cast<double>(window));
    }

    const double quietest = kQuietest * *std::max_element(envelope.begin(), envelope.end());
    std::vector<double> onsets;
    for (std::size_t i = 1; i < envelope.size(); ++i) {
        const std::size_t from = i > kRiseLookback ? i - kRiseLookback : 0;
        const double base = *std::min_element(envelope.begin() + static_cast<std::ptrdiff_t>(from),
                                              envelope.begin() + static_cast<std::ptrdiff_t>(i));
        if (envelope[i] <= quietest || envelope[i] <= kRise * base) continue;
        const std::size_t to = std::min(envelope.size(), i + kRiseSpan);
        const double top = *std::max_element(envelope.begin() + static_cast<std::ptrdiff_t>(i),
                                             envelope.begin() + static_cast<std::ptrdiff_t>(to));
        const double threshold = base + kRiseShare * (top - base);
        std::size_t start = i;
        while (start > from && envelope[start - 1] > threshold) --start;
        onsets.push_back(static_cast<double>(start * hop) / recording.sampleRate);
        i = start + kRefractory;
    }
    return onsets;
}

}  // namespace discant::analysis
