/*
 * Answers the tutor's check, hint and solve for a counterpoint written by beats, each time from a
 * SpeciesProblem built afresh from the session. Check and hint take the score as written, while
 * the solve builds its problem after StartSolve and draws a new line into the piece. Each leaves
 * JSON text in session.tutor beside the subject it answered for, so that KeepTutorAnswersCurrent
 * can later tell whether it has gone stale, and sends its sentences to ShowInPane. Slots count
 * from 0 here, but places in marks, pane lines and hintShown count from 1, hence the + 1 wherever
 * a slot is handed over.
 */
#include "editing/species_tutor_commands.h"

#include <nlohmann/json.hpp>

#include "editing/line_draw_choice.h"
#include "editing/main_window_score.h"
#include "editing/refusal.h"
#include "editing/species_entry.h"
#include "editing/tutor_commands.h"
#include "editing/typed_note.h"
#include "engine/cantus_rules.h"
#include "engine/species/fifth_species_rules.h"
#include "engine/species/species_model_draw.h"
#include "engine/species/species_offer.h"
#include "engine/species/species_piece.h"
#include "engine/species/species_tutor.h"
#include "model/piece_edit.h"

namespace discant {

namespace {

using Json = nlohmann::ordered_json;

constexpr RGBA kGreen{0, 0.55, 0, 1};
// WipeCheck in editing/tutor_commands.cpp recognises this message by its text before clearing it,
// so the wording must stay the same as the constant there.
constexpr std::string_view kNoBrokenRules = "No broken rules";
constexpr std::string_view kNoSolutionFound = "No Solution Found";

std::string Where(const SlotLayout& layout, int slot) {
    return "Bar " + std::to_string(layout.Bar(slot)) + ", beat " +
           std::to_string(layout.Beat(slot));
}

// Each inner pair begins with a string, which nlohmann's initializer lists read as a key and its
// value: the result is an object, not an array of arrays.
Json BarAndBeat(const SlotLayout& layout, int slot) {
    return {{"position", layout.Bar(slot)}, {"beat", layout.Beat(slot)}};
}

std::string Ordinal(int species) {
    const SpeciesOffer* offer = FindOfferedSpecies(species);
    return offer != nullptr ? std::string(offer->ordinal) : std::to_string(species);
}

// "One of 1284 counterpoints in second species under these rules".
std::string CountSentence(const WideCount& count, int species) {
    // Meant for a count of at least 1: SolveSpecies asks for the sentence only after a complete
    // draw.
    const std::string where = " in " + Ordinal(species) + " species under these rules";
    if (count == 1) return "The only counterpoint" + where;
    return "One of " + count.Digits() + " counterpoints" + where;
}

// The hint's florid cells as the note field takes them, each with its length: "Type 4D2, 4F2
// or 8E2 then 8D2 ...".
std::string FloridTypingHint(const Session& session, const std::vector<int>& cells) {
    // A note the field cannot type (none should be) is left out of the list.
    const auto typed = [&](int pitch, const char* length) -> std::optional<std::string> {
        const std::optional<std::string> text = TypedText(pitch, SpellingOnScore(session, pitch));
        if (!text) return std::nullopt;
        return length + *text;
    };
    std::vector<std::string> choices;
    for (int x : cells) {
        if (x == kRestSlot) {
            choices.emplace_back("r");
        } else if (IsEighthPair(x)) {
            // A pair is offered only when both its eighths can be typed, since half a pair would
            // not fill the beat.
            const auto first = typed(PairFirst(x), "8"), second = typed(PairSecond(x), "8");
            if (first && second) choices.push_back(*first + " then " + *second);
        } else if (x > kRestSlot) {
            if (const auto note = typed(x, "4")) choices.push_back(*note);
        }
    }
    std::string list;
    // The last choice is joined by "or", those between by commas: three choices read "a, b or c",
    // two read "a or b".
    for (std::size_t i = 0; i < choices.size(); ++i)
        list += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
    return "In the note field: " + list +
           " (4 a quarter note; 2 before the note makes it a half, 1 a whole, 8 an eighth)";
}

}  // namespace

void CheckSpeciesOnScore(Session& session) {
    const SpeciesProblem problem = WrittenSpeciesProblem(session);
    const SlotLayout layout(problem);
    const SpeciesLine line = WrittenLine(session);
    const std::vector<SpeciesViolation> faults = CheckSpeciesLine(problem, line);
    // WrittenLine stops at the first slot not written, so its size is also that slot's index. With
    // 5 of 16 slots written, slots 5 to 15 are missing and the "?" stands at place 6.
    const int written = static_cast<int>(line.size());

    Json violations = Json::array(), missing = Json::array();
    for (const SpeciesViolation& v : faults)
        violations.push_back({{"position", v.bar},
                              {"beat", v.beat},
                              {"rule", v.rule},
                              {"id", v.id},
                              {"explanation", v.sentence}});
    for (int slot = written; slot < layout.Count(); ++slot)
        missing.push_back(BarAndBeat(layout, slot));
    // A line without faults is not yet valid while slots are missing; it must also reach the end
    // of the layout.
    const bool valid = faults.empty() && written == layout.Count();
    session.tutor.check =
        Json{{"valid", valid}, {"violations", violations}, {"missing", missing}}.dump();
    session.tutor.checkFor = TutorSubject(session);

    // Must come before the marks are replaced: it looks up the chosen fault's old mark in them to
    // draw that note as it was.
    TakeAwayChosenFault(session);
    std::vector<std::string>& marks = session.tutor.checkShown.marks;
    // One string more than there are slots, so that a place from 1 is its own index; entry 0 stays
    // empty.
    marks.assign(static_cast<std::size_t>(layout.Count()) + 1, "");
    std::vector<PaneLine> lines;
    for (const SpeciesViolation& v : faults) {
        std::string& numbers = marks[static_cast<std::size_t>(v.slot + 1)];
        const std::string number = std::to_string(v.rule);
        if (numbers.find(number) == std::string::npos)
            numbers += (numbers.empty() ? "" : " ") + number;
        lines.push_back({v.sentence, v.slot + 1});
    }
    // Only the first empty slot gets a "?" and a pane line, though the JSON lists every missing
    // one. The words "nor after it" are left off when that slot is the last.
    if (written < layout.Count()) {
        marks[static_cast<std::size_t>(written + 1)] = "?";
        lines.push_back({Where(layout, written) + ": no counterpoint note yet" +
                             (written + 1 < layout.Count() ? ", nor after it" : ""),
                         written + 1});
    }
    ScoreView score = session.Score();
    if (valid) {
        score.Message(kNoBrokenRules, kGreen);
        lines.push_back({std::string(kNoBrokenRules)});
    } else {
        score.ClearMessage();
    }
    ShowInPane(session, lines, PaneAnswer::Check);
}

void ShowSpeciesHint(Session& session) {
    const SpeciesProblem problem = WrittenSpeciesProblem(session);
    const SlotLayout layout(problem);
    const SpeciesJudge judge(problem);
    const SpeciesHint hint = SpeciesHintFor(problem, WrittenLine(session));
    Json notes = Json::array();
    for (int note : hint.notes)
        notes.push_back(note == kRestSlot ? Json("rest") : Json(SlotName(judge, note)));
    session.tutor.hint =
        Json{{"position", hint.slot ? Json(hint.bar) : Json(nullptr)},
             {"beat", hint.slot ? Json(hint.beat) : Json(nullptr)},
             {"notes", notes},
             {"completable", hint.completable},
             {"changeFrom", hint.changeFrom ? BarAndBeat(layout, *hint.changeFrom) : Json(nullptr)}}
            .dump();
    session.tutor.hintFor = TutorSubject(session);
    // Takes away the previous hint's heads by the place and pitches in hintShown, so it has to run
    // before those are overwritten below.
    ClearHintMarks(session);
    if (hint.slot) {
        std::vector<int> pitches;
        // A florid cell's heads: the note struck, or the first of an eighth pair.
        for (int note : hint.notes) {
            // The pair is tested first, so that a pair's value never reaches the comparison meant
            // for plain pitches. An opening rest passes neither test and gets no head; only the
            // pane tells of it.
            if (IsEighthPair(note))
                pitches.push_back(PairFirst(note));
            else if (note > kRestSlot)
                pitches.push_back(note);
        }
        session.tutor.hintShown = {*hint.slot + 1, pitches};
    }
    std::vector<PaneLine> lines{{SpeciesHintSentence(problem, hint)}};
    if (problem.species == 5 && hint.completable && !hint.notes.empty())
        lines.push_back({FloridTypingHint(session, hint.notes)});
    ShowInPane(session, lines, PaneAnswer::Hint);
}

void SolveSpecies(Session& session) {
    Piece& piece = session.piece;
    TutorState& tutor = session.tutor;
    // All earlier answers go first, even if the solve is then refused, since they spoke of the
    // counterpoint or the cantus before this solve.
    tutor.count.reset();
    tutor.explanation.reset();
    tutor.check.reset();
    tutor.hint.reset();
    tutor.countMessage.clear();
    tutor.openingRest = false;
    // The cantus fills positions 1 to playHead - 1, so a playHead of 1 means that nothing has been
    // typed and there is nothing to solve.
    if (piece.playHead <= 1) {
        Refuse(session, kNoSolutionFound);
        return;
    }
    StartSolve(piece);
    // Built after StartSolve, which is handed the piece to change, so that the problem reads the
    // piece as the solve will fill it.
    const SpeciesProblem problem = WindowSpeciesProblem(session);
    // Serves for the count below whichever way the line is drawn: after a model draw the sentence
    // still counts the lines the counter knows, not only model ones.
    SpeciesCounter counter(problem);
    // The Solutions pop-up's choice, as in first species: a model line, or any line.
    const SpeciesDraw draw = DrawInForce(session) == LineDraw::Model
                                 ? SpeciesModelDrawer(problem).Draw(session.random)
                                 : counter.Draw(session.random);
    const bool shown = TakeSolvedLine(piece, SpeciesLineNotes(problem, draw.line), draw.complete,
                                      session.display.showPartial);
    // The cantus alone is the subject here, so later changes to the counterpoint leave the count
    // or explanation standing.
    tutor.solveFor = CantusSubject(session);
    ScoreView score = session.Score();
    if (draw.complete) {
        const WideCount count = counter.Lines();
        // Put together from the digits as text, so the count is never narrowed to a built-in
        // number type on its way into the JSON.
        tutor.count = "{\"count\": " + count.Digits() + "}";
        tutor.countMessage = CountSentence(count, problem.species);
        score.Message(tutor.countMessage, kBlack);
        ShowInPane(session, {{tutor.countMessage}}, PaneAnswer::Solve);
    } else {
        // The message line gets the short refusal, the pane the reasons: first what the
        // explanation found, then any faults of the cantus itself.
        Refuse(session, kNoSolutionFound);
        const SpeciesExplanation explanation = ExplainSpecies(problem);
        tutor.explanation = SpeciesExplanationJson(explanation);
        std::vector<PaneLine> lines;
        for (std::string& text : SpeciesExplanationLines(problem, explanation))
            lines.push_back({std::move(text)});
        // The cantus itself may be at fault: a cantus firmus the textbooks would not set.
        for (const CantusFault& fault : CheckCantus(problem.cantus))
            lines.push_back({CantusFaultSentence(fault)});
        ShowInPane(session, lines, PaneAnswer::Solve);
    }
    // Comes last, when the answer is already in the pane, and plays only if TakeSolvedLine
    // reported the line as shown.
    if (shown) AutoPlay(session);
}

}  // namespace discant
