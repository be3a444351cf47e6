/*
 * Wraps a borrowed synthesizer in a forwarding object that playback can own and destroy while the
 * synthesizer itself lives on.
 */
#include "playback/synth.h"

namespace discant {

namespace {

class LentSynth final : public Synth {
  public:
    explicit LentSynth(Synth& synth) : synth_(synth) {}
    std::unique_ptr<NoteChannel> NewNoteChannel(int instrument, int polyphony) override {
        return synth_.NewNoteChannel(instrument, polyphony);
    }
    void Delay(std::uint32_t ticks) override { synth_.Delay(ticks); }
    bool SoundsInRealTime() const override { return synth_.SoundsInRealTime(); }

  private:
    Synth& synth_;
};

}  // namespace

SynthOpener LendTo(Synth& synth) {
    // Captured by reference: `synth` must outlive the opener and every loan made from it.
    return [&synth] { return std::make_unique<LentSynth>(synth); };
}

}  // namespace discant
