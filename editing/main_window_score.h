#pragma once

// The main window's score as the composition model and the search see it: the screen side of a
// reset (the entry field emptied first), of restoring the cantus and of showing a solve.

#include "editing/session.h"
#include "engine/solve.h"

namespace discant {

class MainWindowScore : public SolveView {
  public:
    explicit MainWindowScore(Session& session) : session_(session) {}

    void EmptyEntryField() override;
    void RedrawEmptyScore() override;
    void PlotNote(std::int16_t position, const NoteRecord& note, bool draw) override;
    void DrawKey(Composition& c) override;
    // The harmonic row before the melodic one, each cleared and drawn again when switched on.
    void ShowIntervalRows(const Composition& c) override;
    void AutoPlay(Composition& c) override;

  private:
    Session& session_;
};

// The piece as the score shows it: a soprano not on the score left out, so that no interval row
// labels it.
Composition PieceOnScore(const Session& session);
// The interval rows that are switched on, drawn anew for the piece on the score.
void RedrawIntervalRows(Session& session);
// After the piece was drawn anew (opened, transposed, recalled): the key text of a solved piece
// and the interval rows that are switched on.
void RedrawKeyAndRows(Session& session);

}  // namespace discant
