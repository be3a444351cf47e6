#include "editing/live_playback.h"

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
    if (piece_.positions.empty()) {
        Stop();
        return;
    }
    SoundPosition();
}

void LivePlayback::SoundPosition() {
    const auto& [high, low] = piece_.positions[index_];
    if (high) channel_->NoteOn(*high, piece_.velocity);
    if (low) channel_->NoteOn(*low, piece_.velocity);
    const auto position = static_cast<std::int16_t>(index_ + 1);
    if (session_.mainWindow)
        session_.Score().PlotNextEntryMarker(position, static_cast<std::int16_t>(position - 1));
    timer_ = session_.toolkit.StartTimer(Milliseconds(piece_.noteTicks), [this] { EndPosition(); });
}

void LivePlayback::EndPosition() {
    timer_ = 0;
    const auto& [high, low] = piece_.positions[index_];
    if (high) channel_->NoteOff(*high);
    if (low) channel_->NoteOff(*low);
    if (index_ + 1 < piece_.positions.size()) {
        ++index_;
        SoundPosition();
    } else {
        Stop();
    }
}

void LivePlayback::Stop() {
    if (!Playing()) return;
    const auto last = static_cast<std::int16_t>(piece_.positions.empty() ? 0 : index_ + 1);
    Release();
    TitleButton("Play");
    if (!session_.mainWindow) return;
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
