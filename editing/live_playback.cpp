#include "editing/live_playback.h"

#include "editing/engraved_window.h"
#include "editing/session.h"

namespace discant {

namespace {

std::uint32_t Milliseconds(std::uint32_t ticks) {
    return ticks * 1000 / kTicksPerSecond;
}

}  // namespace

LivePlayback::~LivePlayback() {
    // The windows may be gone: only the sound and the timer are ended.
    Release();
}

void LivePlayback::Start(std::unique_ptr<Synth> synth, SoundingPiece piece) {
    Stop();
    std::unique_ptr<NoteChannel> channel =
        synth->NewNoteChannel(session_.settings.instrument, MAX_POLYPHONY);
    if (!channel) return;
    ++starts_;
    piece_ = std::move(piece);
    synth_ = std::move(synth);
    channel_ = std::move(channel);
    index_ = 0;
    TitleButton("Stop");
    if (session_.mainWindow) {
        session_.Score().Message(pressAnyKeyMessage);
        session_.mainWindow->ClearKeyboardFocus();
    }
    if (piece_.steps.empty()) {
        Stop();
        return;
    }
    SoundStep();
}

void LivePlayback::SoundStep() {
    const SoundingPiece::Step& step = piece_.steps[index_];
    for (int pitch : step.on) channel_->NoteOn(pitch, piece_.velocity);
    const std::int16_t previous = index_ == 0 ? 0 : piece_.steps[index_ - 1].bar;
    if (session_.mainWindow && step.bar != previous) {
        if (session_.Engraved())
            RefreshScore(session_, step.bar);
        else
            session_.Score().PlotNextEntryMarker(step.bar, previous);
    }
    timer_ = session_.toolkit.StartTimer(Milliseconds(step.ticks), [this] { EndStep(); });
}

void LivePlayback::EndStep() {
    timer_ = 0;
    for (int pitch : piece_.steps[index_].off) channel_->NoteOff(pitch);
    if (index_ + 1 < piece_.steps.size()) {
        ++index_;
        SoundStep();
    } else {
        Stop();
    }
}

void LivePlayback::Stop() {
    if (!Playing()) return;
    const std::int16_t last = piece_.steps.empty() ? 0 : piece_.steps[index_].bar;
    Release();
    TitleButton("Play");
    if (!session_.mainWindow) return;
    if (session_.Engraved()) RefreshScore(session_);
    ScoreView score = session_.Score();
    // After a single position the marker already stands at 1: removing it from the "previous"
    // position would take away the marker just painted.
    score.PlotNextEntryMarker(1, last == 1 ? 0 : last);
    score.ClearMessage();
}

void LivePlayback::TitleButton(std::string_view title) {
    if (!session_.mainWindow) return;
    if (Control* button = session_.mainWindow->FindControl(PlayCtrlID)) button->SetTitle(title);
}

void LivePlayback::Release() {
    if (timer_ != 0) session_.toolkit.CancelTimer(timer_);
    timer_ = 0;
    // The channel first: releasing it ends its notes, before the synthesizer goes.
    channel_.reset();
    synth_.reset();
}

}  // namespace discant
