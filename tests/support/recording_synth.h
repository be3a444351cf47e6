#pragma once

// A synthesizer for tests that sounds nothing and writes what it is asked into a log shared with
// the test ("open", "channel 51 2", "on 72 80", "off 72", "delay 50", "close channel", "close").

#include <memory>
#include <string>
#include <vector>

#include "playback/synth.h"

namespace discant::testing {

class RecordingSynth final : public Synth {
  public:
    explicit RecordingSynth(std::vector<std::string>& log, bool givesChannel = true)
        : log_(log), givesChannel_(givesChannel) {
        log_.push_back("open");
    }
    ~RecordingSynth() override { log_.push_back("close"); }

    std::unique_ptr<NoteChannel> NewNoteChannel(int instrument, int polyphony) override {
        log_.push_back("channel " + std::to_string(instrument) + " " + std::to_string(polyphony));
        if (!givesChannel_) return nullptr;
        return std::make_unique<Channel>(log_);
    }
    void Delay(std::uint32_t ticks) override { log_.push_back("delay " + std::to_string(ticks)); }

    // An opener giving a new one each time; with `givesChannel` false, one without channels.
    static SynthOpener Opener(std::vector<std::string>& log, bool givesChannel = true) {
        return [&log, givesChannel] { return std::make_unique<RecordingSynth>(log, givesChannel); };
    }

  private:
    class Channel final : public NoteChannel {
      public:
        explicit Channel(std::vector<std::string>& log) : log_(log) {}
        ~Channel() override { log_.push_back("close channel"); }
        void NoteOn(int pitch, int velocity) override {
            log_.push_back(velocity > 0
                               ? "on " + std::to_string(pitch) + " " + std::to_string(velocity)
                               : "off " + std::to_string(pitch));
        }

      private:
        std::vector<std::string>& log_;
    };

    std::vector<std::string>& log_;
    bool givesChannel_;
};

}  // namespace discant::testing
