#pragma once

// Playback driven by the event loop: each step's notes start, the entry marker moves to its bar,
// and a timer ends the step when the next one begins, so the window stays live while the piece
// plays and Stop silences it at once.

#include <cstdint>
#include <memory>

#include "playback/play_composition.h"
#include "playback/synth.h"
#include "view/toolkit.h"

namespace discant {

struct Session;

// The main window's Play button, titled Stop while the piece plays.
inline constexpr ControlID PlayCtrlID{"ZELQ", 140};

class LivePlayback {
  public:
    explicit LivePlayback(Session& session) : session_(session) {}
    ~LivePlayback();
    LivePlayback(const LivePlayback&) = delete;
    LivePlayback& operator=(const LivePlayback&) = delete;

    // Plays `piece` on `synth` from its first position, stopping what plays first.
    void Start(std::unique_ptr<Synth> synth, SoundingPiece piece);
    // Ends the notes that sound, puts the marker back and clears the message; nothing while
    // nothing plays.
    void Stop();

    bool Playing() const { return channel_ != nullptr; }
    // The bar sounding now, from 1; 0 while nothing plays.
    std::int16_t Position() const {
        return Playing() && !piece_.steps.empty() ? piece_.steps[index_].bar : 0;
    }
    // How many playbacks have started, so that a change can tell whether it began one itself.
    int Starts() const { return starts_; }

  private:
    void SoundStep();
    void EndStep();
    void Release();
    void TitleButton(std::string_view title);

    Session& session_;
    SoundingPiece piece_;
    std::unique_ptr<Synth> synth_;
    std::unique_ptr<NoteChannel> channel_;
    std::size_t index_ = 0;
    int timer_ = 0;
    int starts_ = 0;
};

}  // namespace discant
